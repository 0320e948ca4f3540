/*
 * Checks how S-records are framed as lines: encoding adds a line feed to the record, and received
 * bytes count as a reply once a line feed follows an "S".
 */
#include "tools/common/srecord_framer.h"

#include <gtest/gtest.h>

namespace tavo::tools {
namespace {

TEST(SRecordFramer, AppendsLineFeedOnly) {
    SRecordFramer framer;
    std::string line = "S1130000285F245F2212226A000424290008237C2A";
    ASSERT_TRUE(framer.Encode(line));
    EXPECT_EQ(line, "S1130000285F245F2212226A000424290008237C2A\n");
}

// Extract is called only after IsComplete has agreed. It drops whatever precedes the "S" and the
// line feed itself, but keeps a carriage return: "\nS00457410063\r\n" gives "S00457410063\r".
TEST(SRecordFramer, ReplyLineRunsFromItsSToTheLineFeed) {
    struct Case {
        std::string received;
        bool complete;
        std::string line;
    };
    const Case cases[] = {
        {"S0044F4B0061\n", true, "S0044F4B0061"},
        {"\x7fS0044F4B0061\n", true, "S0044F4B0061"},  // stray byte before the record
        {"\nS00457410063\r\n", true, "S00457410063\r"},
        {"S0044F4B0061", false, ""},
        {"0044F4B0061\n", false, ""},
        {"\nS", false, ""},  // the line feed must come after the "S"
    };
    for (const auto& c : cases) {
        SRecordFramer framer;
        EXPECT_EQ(framer.IsComplete(c.received), c.complete) << c.received;
        if (c.complete) {
            EXPECT_EQ(framer.Extract(c.received), c.line) << c.received;
        }
    }
}

}  // namespace
}  // namespace tavo::tools
