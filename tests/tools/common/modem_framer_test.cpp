/*
 * Checks how ModemFramer ends a command and recognises the modem's answer. Encode appends a
 * carriage return except to the escape sequence, IsComplete looks for a finished result line and
 * stores its number in ModemResultIndex, and Extract tidies the received text.
 */
#include "tools/common/modem_framer.h"

#include <gtest/gtest.h>

namespace tavo::tools {
namespace {

TEST(ModemFramer, EscapeGoesOutBareOtherCommandsWithCarriageReturn) {
    const std::pair<std::string, std::string> cases[] = {
        {"+++", "+++"},
        {"ATH", "ATH\r"},
        {"AT+CPIN=1234", "AT+CPIN=1234\r"},
        {"", "\r"},
    };
    for (const auto& [request, framed] : cases) {
        ModemFramer framer;
        std::string buffer = request;
        ASSERT_TRUE(framer.Encode(buffer));
        EXPECT_EQ(buffer, framed);
    }
}

TEST(ModemFramer, CompletesAtFirstResultLineSinceTheRequest) {
    struct Case {
        std::string received;
        bool complete;
        int index;
    };
    // The first recognised line sets the index: "+CPIN: READY" followed by "OK" gives 10, not the
    // 0 of "OK". The echoed command is passed over, and -1 is what a new framer holds before a
    // match.
    const Case cases[] = {
        {"\r\nOK\r\n", true, 0},
        {"\r\nCONNECT 9600\r\n", true, 1},
        {"\r\nRING\r\n", true, 2},
        {"\r\nNO CARRIER\r\n", true, 3},
        {"\r\nERROR\r\n", true, 4},
        {"\r\n+CME ERROR: 10\r\n", true, 5},
        {"\r\nNO DIALTONE\r\n", true, 6},
        {"\r\nBUSY\r\n", true, 7},
        {"\r\nNO ANSWER\r\n", true, 8},
        {"\r\n+CMTI: \"SM\",1\r\n", true, 9},
        {"AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n", true, 10},
        {"AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", true, 11},
        {"\r\n+CPIN: SIM PUK\r\n\r\nOK\r\n", true, 12},
        {"AT+CPIN?\r\r\n", false, -1},  // only the echo
        {"\r\nOK", false, -1},          // line not ended yet
        {"\r\n\r\n", false, -1},
        {"\r\nHELLO\r\n", false, -1},
    };
    for (const auto& c : cases) {
        ModemFramer framer;
        EXPECT_EQ(framer.IsComplete(c.received), c.complete) << c.received;
        EXPECT_EQ(framer.ModemResultIndex, c.index) << c.received;
    }
}

TEST(ModemFramer, IncompleteReplyKeepsPreviousResultIndex) {
    ModemFramer framer;
    ASSERT_TRUE(framer.IsComplete("\r\nBUSY\r\n"));
    EXPECT_FALSE(framer.IsComplete("ATD123\r\r\n"));
    // 7 is left over from "BUSY", so the index describes the latest reply only when IsComplete has
    // just returned true.
    EXPECT_EQ(framer.ModemResultIndex, 7);
}

TEST(ModemFramer, ExtractReducesLineEnds) {
    // Line feeds go, and so do line ends at the start and finish. Inside, "\r\n\r\n" shrinks to
    // one "\r", while the echo's "\r\r\n" keeps both of its carriage returns.
    const std::pair<std::string, std::string> cases[] = {
        {"\r\nOK\r\n", "OK"},
        {"\r\nCONNECT 9600\r\n", "CONNECT 9600"},
        {"\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n", "+CPIN: SIM PIN\rOK"},
        {"AT+CPIN?\r\r\n+CPIN: READY\r\n\r\nOK\r\n", "AT+CPIN?\r\r+CPIN: READY\rOK"},
        {"OK", "OK"},
    };
    for (const auto& [received, payload] : cases) {
        ModemFramer framer;
        EXPECT_EQ(framer.Extract(received), payload);
    }
}

}  // namespace
}  // namespace tavo::tools
