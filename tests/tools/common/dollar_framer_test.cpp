/*
 * Pins the frame that DollarFramer writes and accepts: "$", the peripheral as two decimal digits,
 * the text, two hex digits holding the low byte of the sum of everything before them, and a line
 * feed. Encode builds it in place, IsComplete recognises it in received bytes and Extract takes
 * the payload out.
 */
#include "tools/common/dollar_framer.h"

#include <gtest/gtest.h>

namespace tavo::tools {
namespace {

TEST(DollarFramer, FramesTextWithPeripheralAndCharacterSum) {
    struct Case {
        unsigned peripheral;
        std::string request;
        std::string framed;
    };
    const Case cases[] = {
        {5, "VER", "$05VER76\n"},  // 36+48+53+86+69+82 = 374 = 0x176
        {12, "", "$1287\n"},       // 36+49+50 = 135
        {1, "OK", "$01OK1F\n"},    // 36+48+49+79+75 = 287 = 0x11F
    };
    for (const auto& c : cases) {
        DollarFramer framer;
        framer.Peripheral = static_cast<std::uint8_t>(c.peripheral);
        std::string buffer = c.request;
        ASSERT_TRUE(framer.Encode(buffer));
        EXPECT_EQ(buffer, c.framed);
    }
}

TEST(DollarFramer, RecognisesRepliesByTheirChecksum) {
    struct Case {
        std::string received;
        bool complete;
        std::string payload;
    };
    // Only the low byte of the sum is kept, so 0x158 is sent as "58". In the second case the bytes
    // before "$" are skipped and stay out of the sum.
    const Case cases[] = {
        {"$05ACK58\n", true, "ACK"},  // 36+48+53+65+67+75 = 344 = 0x158
        {"\r\x01junk$05ACK58\n", true, "ACK"},
        {"$01OK1f\n", true, "OK"},  // lower-case checksum digits
        {"$05ACK59\n", false, ""},
        {"$05ACK58", false, ""},   // no line feed yet
        {"05ACK58\n", false, ""},  // no "$"
        {"$0\n", false, ""},       // too short for a checksum
        {"$\n", false, ""},
    };
    for (const auto& c : cases) {
        DollarFramer framer;
        EXPECT_EQ(framer.IsComplete(c.received), c.complete) << c.received;
        if (c.complete) {
            EXPECT_EQ(framer.Extract(c.received), c.payload) << c.received;
        }
    }
}

TEST(DollarFramer, ExtractOfShortFrameStaysInsideIt) {
    DollarFramer framer;
    // Address and checksum take five characters before the line feed, so "$0512\n" leaves none for
    // a payload and the shorter ones lack even those.
    for (const std::string received : {"$\n", "$0\n", "$05\n", "$0512\n"}) {
        EXPECT_EQ(framer.Extract(received), "") << received;
    }
}

}  // namespace
}  // namespace tavo::tools
