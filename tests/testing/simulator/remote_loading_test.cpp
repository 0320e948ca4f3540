// The controller's side of loading by telegrams, answered directly: the
// load states in their order, what each state refuses, the CRC as it goes
// on the line, and the faults.
#include "testing/simulator/remote_loading.h"

#include <gtest/gtest.h>

namespace tavo::simulator {
namespace {

using namespace std::chrono_literals;

const RemoteLoading::TimePoint kT0 {};

TEST(RemoteLoadingTest, StatesFollowTheLoadFromStopToFlash) {
    RemoteLoading load;
    load.flashTime = 100ms;
    struct Step {
        const char* command;
        const char* data;
        std::chrono::milliseconds at;
        std::optional<std::string> reply;
    };
    const Step steps[] = {
        {"1F", "", 0ms, "9F00000000"},       // running
        {"91", "01", 0ms, std::nullopt},      // a running program's erase is the workstation's
        {"22", "100002", 0ms, std::nullopt},  // ... and so is reading memory
        {"A2", "1000AABB", 0ms, "FF"},        // no record while the program runs
        {"9F", "FF", 0ms, "9F00"},
        {"1F", "", 0ms, "9FFF000000"},        // stopping: two polls
        {"91", "01", 0ms, "FF"},              // no erase while stopping
        {"1F", "", 0ms, "9FFF000000"},
        {"1F", "", 0ms, "9FA0000000"},        // stopped
        {"A5", "01", 0ms, "FF"},              // nothing to flash yet
        {"91", "01", 0ms, "9100"},
        {"1F", "", 0ms, "9FA1000000"},        // erased
        {"22", "100002", 0ms, "A2000000"},    // erased memory reads zero
        {"A2", "1000AABB", 0ms, "A200"},
        {"A2", "FFFF0102", 0ms, "A200"},      // the byte past FFFF is dropped
        {"1F", "", 0ms, "9FA2FFFF00"},        // receiving: the last record's address
        {"22", "0FFF03", 0ms, "A200AABB00"},
        {"A5", "03", 0ms, "FF"},              // kinds 1 and 2 only
        {"A5", "01", 10ms, "A500"},
        {"1F", "", 50ms, "9FA5000000"},       // writing the flash
        {"1F", "", 110ms, "9F00000000"},      // running the new program
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(std::string(s.command) + s.data);
        EXPECT_EQ(load.Answer(s.command, s.data, kT0 + s.at), s.reply);
    }
    EXPECT_EQ(load.Flash()[0x1000], 0xAA);
    EXPECT_EQ(load.Flash()[0x1001], 0xBB);
    EXPECT_EQ(load.Flash()[0xFFFF], 0x01);
    EXPECT_EQ(load.FlashKind(), 1);
    EXPECT_EQ(load.RecordsTaken(), 2);
}

TEST(RemoteLoadingTest, CrcGoesLowByteFirstAndCanBeMadeWrong) {
    RemoteLoading load;
    load.SetState(kLoadStopped);
    ASSERT_EQ(load.Answer("91", "01", kT0), "9100");
    // The CRC of 64 KB of zeros is B001: "01B0" on the line.
    EXPECT_EQ(load.Answer("25", "", kT0), "A501B000");
    load.faults.wrongCrcReplies = 1;
    EXPECT_EQ(load.Answer("25", "", kT0), "A500B000");
    EXPECT_EQ(load.Answer("25", "", kT0), "A501B000");
}

TEST(RemoteLoadingTest, StopCanBeTakenBackAndFaultsHold) {
    RemoteLoading load;
    load.stoppingPolls = 0;
    load.faults.neverStops = true;
    ASSERT_EQ(load.Answer("9F", "FF", kT0), "9F00");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(load.Answer("1F", "", kT0), "9FFF000000");
    // Let the program run again: it was never erased.
    EXPECT_EQ(load.Answer("9F", "00", kT0), "9F00");
    EXPECT_EQ(load.State(), kLoadRunning);
    EXPECT_EQ(load.Answer("9F", "12", kT0), "FF");

    load.faults = {};
    load.faults.dropLineAfterRecords = 2;
    load.faults.flashFails = true;
    load.SetState(kLoadErased);
    load.Answer("A2", "000001", kT0);
    EXPECT_FALSE(load.TakeLineDrop());
    load.Answer("A2", "000102", kT0);
    EXPECT_TRUE(load.TakeLineDrop());
    EXPECT_FALSE(load.TakeLineDrop());
    EXPECT_EQ(load.Answer("A5", "02", kT0), "A500");
    EXPECT_EQ(load.Answer("1F", "", kT0), "9FA4000000");
}

}  // namespace
}  // namespace tavo::simulator
