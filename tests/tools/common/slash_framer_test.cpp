#include "tools/common/slash_framer.h"

#include <gtest/gtest.h>

namespace tavo::tools {
namespace {

struct EncodeCase {
    unsigned peripheral;
    std::string request;
    std::string framed;
};

TEST(SlashFramer, FramesRequestWithPeripheralAndPairSum) {
    const EncodeCase cases[] = {
        {5, "10", "/051015;"},          // 0x05 + 0x10
        {99, "1F", "/991FB8;"},         // 0x99 + 0x1F = 0xB8
        {15, "FF01", "/15FF0115;"},     // 0x15 + 0xFF + 0x01 = 0x115, low byte 0x15
        {0, "", "/0000;"},
        {100, "10", "/101020;"},        // "no peripheral" keeps its first two digits
    };
    for (const auto& c : cases) {
        SlashFramer framer;
        framer.Peripheral = static_cast<std::uint8_t>(c.peripheral);
        std::string buffer = c.request;
        ASSERT_TRUE(framer.Encode(buffer)) << c.request;
        EXPECT_EQ(buffer, c.framed) << c.request;
    }
}

TEST(SlashFramer, RefusesOddRequestAndLeavesItUnchanged) {
    SlashFramer framer;
    framer.Peripheral = 5;
    std::string buffer = "911";
    EXPECT_FALSE(framer.Encode(buffer));
    EXPECT_EQ(buffer, "911");
}

TEST(SlashFramer, FramesLongRequestWithoutLimit) {
    SlashFramer framer;
    framer.Peripheral = 1;
    std::string buffer(600, '0');
    buffer.replace(0, 2, "A2");
    ASSERT_TRUE(framer.Encode(buffer));
    ASSERT_EQ(buffer.size(), 606u);
    EXPECT_EQ(buffer.substr(603), "A3;");  // 0x01 + 0xA2
}

struct ReplyCase {
    std::string received;
    bool complete;
    std::string payload;  // checked only when complete
};

TEST(SlashFramer, RecognisesRepliesByTheirChecksum) {
    const ReplyCase cases[] = {
        {"/051015;", true, "10"},
        {std::string("\x7f\0zz", 4) + "/051015;", true, "10"},  // noise before the "/"
        {";/051015;", true, "10"},                        // a ";" before the "/" is noise too
        {"/051016;", false, ""},                          // checksum off by one
        {"/051014;", false, ""},
        {"/05A1a6;", true, "A1"},                         // lower-case checksum digits
        {"/05G106;", true, "G1"},                         // "G" counts 0: 0x05 + 0x01
        {"/0510X15;", true, "10X"},                       // odd leftover not summed
        {"/05A24142436D;", true, "A2414243"},             // 05+A2+41+42+43 = 0x16D
        {"/051015", false, ""},                           // no end character yet
        {"051015;", false, ""},                           // no start character
        {"/00;", true, ""},
        {"/0;", false, ""},                               // too short for a checksum
        {"/;", false, ""},
    };
    for (const auto& c : cases) {
        SlashFramer framer;
        EXPECT_EQ(framer.IsComplete(c.received), c.complete) << c.received;
        if (c.complete) {
            EXPECT_EQ(framer.Extract(c.received), c.payload) << c.received;
        }
    }
}

TEST(SlashFramer, ExtractOfShortFrameStaysInsideIt) {
    SlashFramer framer;
    for (const std::string received : {"/;", "/0;", "/05;", "x/1;"}) {
        EXPECT_EQ(framer.Extract(received), "") << received;
    }
}

}  // namespace
}  // namespace tavo::tools
