/*
 * Feeds ModemLines text in pieces, as reads from a line may deliver it. Take returns the lines
 * completed by that piece and holds the unfinished rest for the next call, so pieces must go to
 * one object in order of arrival; Reset drops the rest.
 */
#include "protocol/modem_lines.h"

#include <gtest/gtest.h>

namespace tavo::protocol {
namespace {

using Lines = std::vector<std::string>;

TEST(ModemLinesTest, LinesAreMadeWholeWhereverTheReadsCutThem) {
    struct Case {
        const char* name;
        std::vector<std::string> reads;
        Lines expected;  // all lines completed, over all reads
    };
    // The CR LF in front of a modem result ends an empty line, which is not reported, so
    // "\r\nOK\r" and "\n" give just OK.
    const Case cases[] = {
        {"one read", {"\r\nNO CARRIER\r\n"}, {"NO CARRIER"}},
        {"cut inside the text", {"\r\nNO CAR", "RIER\r\n"}, {"NO CARRIER"}},
        {"cut between CR and LF", {"\r\nOK\r", "\n"}, {"OK"}},
        {"byte by byte", {"\r", "\n", "B", "U", "S", "Y", "\r", "\n"}, {"BUSY"}},
        {"behind a reply", {"/0597000100AC;\r\nNO CARRIER\r\n"}, {"/0597000100AC;", "NO CARRIER"}},
        {"information, then the result", {"\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n"}, {"+CPIN: SIM PIN", "OK"}},
        {"line feed alone", {"AT\nOK\n"}, {"AT", "OK"}},
        {"not ended", {"\r\nNO CARRIER"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModemLines lines;
        Lines got;
        for (const std::string& read : c.reads) {
            for (std::string& line : lines.Take(read)) got.push_back(std::move(line));
        }
        EXPECT_EQ(got, c.expected);
    }
}

TEST(ModemLinesTest, ALongRunWithoutLineEndsKeepsOnlyItsEnd) {
    ModemLines lines;
    // An hour of polling replies, none of which ends a line.
    for (int i = 0; i < 10000; ++i) EXPECT_TRUE(lines.Take("/0597000100AC;").empty());
    // The 140,000 characters held back end here as one line, cut to the last kMaxKept, and the
    // result follows as its own line.
    const Lines got = lines.Take("\r\nNO CARRIER\r\n");
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].size(), ModemLines::kMaxKept);
    EXPECT_TRUE(got[0].ends_with("/0597000100AC;"));
    EXPECT_EQ(got[1], "NO CARRIER");
}

TEST(ModemLinesTest, ResetForgetsTheLineBegun) {
    ModemLines lines;
    EXPECT_TRUE(lines.Take("\r\nNO CAR").empty());
    lines.Reset();
    // Without the reset the first line would be NO CARRIER.
    EXPECT_EQ(lines.Take("RIER\r\nOK\r\n"), (Lines{"RIER", "OK"}));
}

}  // namespace
}  // namespace tavo::protocol
