/*
 * Tests Shape, which turns a correct reply and a set of faults into a Transmission: whether to
 * send, the pieces to send and the delay. Single faults are checked by the exact text they make of
 * one known reply. Counted faults are checked by calling Shape repeatedly on the same Faults
 * object, which Shape itself changes.
 */
#include "testing/simulator/faults.h"

#include <gtest/gtest.h>

#include <set>

namespace tavo::simulator {
namespace {

// The checksum is 05+90+36+12+00 = DD. Peripheral 07 in place of 05 raises it by two to DF, and
// the error answer gives 05+FF = 104, of which 04 is kept.
const std::string kReply = "/0590361200DD;";

struct Case {
    const char* what;
    Faults faults;
    std::vector<std::string> pieces;
};

TEST(FaultsTest, ShapeTheReplyAsAsked) {
    Faults error;
    error.errorAnswer = true;
    Faults other;
    other.otherPeripheral = 7;
    Faults checksum;
    checksum.badChecksum = true;
    Faults cut;
    cut.truncateTo = 6;
    Faults noise;
    noise.noise = "xx";
    Faults pieces;
    pieces.fragmentSize = 5;
    const Case table[] = {
        {"none", Faults {}, {kReply}},
        {"error answer", error, {"/05FF04;"}},
        {"other peripheral, checksum still right", other, {"/0790361200DF;"}},
        {"bad checksum", checksum, {"/0590361200D0;"}},
        {"truncated", cut, {"/05903"}},
        {"noise first", noise, {"xx" + kReply}},
        {"fragments", pieces, {"/0590", "36120", "0DD;"}},
    };
    for (const Case& c : table) {
        // Shape can change the faults it is given, so it gets a copy and not the const row.
        Faults f = c.faults;
        const Transmission t = Shape(kReply, f);
        EXPECT_TRUE(t.send) << c.what;
        EXPECT_EQ(t.pieces, c.pieces) << c.what;
    }
}

TEST(FaultsTest, SilenceSendsNothing) {
    Faults f;
    f.silent = true;
    EXPECT_FALSE(Shape(kReply, f).send);
}

TEST(FaultsTest, CountedFaultsClearAfterTheirReplies) {
    Faults f;
    f.errorAnswer = true;
    f.replies = 2;
    EXPECT_EQ(Shape(kReply, f).pieces.front(), "/05FF04;");
    EXPECT_EQ(Shape(kReply, f).pieces.front(), "/05FF04;");
    EXPECT_EQ(Shape(kReply, f).pieces.front(), kReply);
    // The count ran out inside Shape, which cleared f itself; the caller has nothing to reset.
    EXPECT_FALSE(f.Any());
}

// A controller late by varying amounts: every reply within the bounds, and
// not all of them alike.
TEST(FaultsTest, VaryingDelayIsDrawnForEachReplyWithinItsBounds) {
    Faults f;
    f.delay = std::chrono::milliseconds(1);
    f.delayMax = std::chrono::milliseconds(3);
    std::set<long long> seen;
    for (int i = 0; i < 200; ++i) {
        const Transmission t = Shape(kReply, f);
        EXPECT_GE(t.delay, std::chrono::milliseconds(1));
        EXPECT_LE(t.delay, std::chrono::milliseconds(3));
        EXPECT_EQ(t.pieces, std::vector<std::string> {kReply});
        seen.insert(t.delay.count());
    }
    // From 1 to 3 ms there are just three whole milliseconds, so more than 100 different counts
    // need a finer unit of time.
    EXPECT_GT(seen.size(), 100u);
    Faults fixed;
    fixed.delay = std::chrono::milliseconds(2);
    // With no delayMax set, the delay is exact and not drawn.
    EXPECT_EQ(Shape(kReply, fixed).delay, std::chrono::milliseconds(2));
}

TEST(FaultsTest, DollarReplyFromAnotherPeripheralGetsItsOwnChecksum) {
    Faults f;
    f.otherPeripheral = 6;
    // "$06DEMO    " sums one more than "$05DEMO    " (2E).
    EXPECT_EQ(Shape("$05DEMO    2E\n", f).pieces.front(), "$06DEMO    2F\n");
}

}  // namespace
}  // namespace tavo::simulator
