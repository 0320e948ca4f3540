#include "workstation/monitor/window_read.h"

#include <gtest/gtest.h>

#include "workstation/monitor/register_range.h"

namespace tavo::monitor {
namespace {

// Checksums worked by hand: the sum of the hexadecimal pairs after "/".
TEST(WindowReadTest, FramesTheBlockOfTheWindow) {
    // 05 + 17 + 00 + 10 + 08 = 0x34
    EXPECT_EQ(BuildWindowRead("05", "17", 16, 8), "/0517001008" "34;");
    // 05 + 17 + 00 + 18 + 08 = 0x3C: the block after Page Down
    EXPECT_EQ(BuildWindowRead("05", "17", 24, 8), "/0517001808" "3C;");
    // 01 + 1B + FF + F0 + 10 = 0x21B -> 1B
    EXPECT_EQ(BuildWindowRead("01", "1B", 65520, 16), "/011BFFF010" "1B;");
}

TEST(WindowReadTest, NeverFramesABlockTheLineCannotCarry) {
    struct Case {
        const char* peripheral;
        long first, count;
    } cases[] = {
        {"5", 0, 8},       // one digit
        {"123", 0, 8},     // three digits
        {"0a", 0, 8},      // not digits
        {"05", 65535, 2},  // past the last register
        {"05", 0, 256},    // more than two hex digits of count
        {"05", 0, 0},      // nothing to ask for
        {"05", -1, 4},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(BuildWindowRead(c.peripheral, "17", c.first, c.count)) << c.peripheral << " " << c.first << " " << c.count;
    }
    EXPECT_TRUE(BuildWindowRead("05", "17", 65535, 1));
    EXPECT_TRUE(BuildWindowRead("05", "17", 0, 255));
}

TEST(WindowReadTest, SharedReadsOfTheCurrentController) {
    EXPECT_EQ(BuildModelQuery("05"), "/0510" "15;");
    EXPECT_EQ(BuildClockRead("05"), "/051D" "22;");
    // 05 + 16 + 00 + C8 + 06 = 0xE9: six relays from register 200
    EXPECT_EQ(BuildErrorRelayRead("05", "RELESERROR-16-/-200-BDOLAS"), "/051600C806" "E9;");
    EXPECT_FALSE(BuildErrorRelayRead("05", "RELESERROR-16-/-abc-BDOLAS"));
    EXPECT_FALSE(BuildErrorRelayRead("05", "RELESERROR-16"));
    EXPECT_FALSE(BuildErrorRelayRead("05", ""));
    EXPECT_FALSE(BuildClockRead("7"));
}

TEST(WindowReadTest, LeadingNumberReadsTheDigitsABoxStartsWith) {
    EXPECT_EQ(LeadingNumber(""), 0);
    EXPECT_EQ(LeadingNumber("12"), 12);
    EXPECT_EQ(LeadingNumber("12a4"), 12);
    EXPECT_EQ(LeadingNumber("x5"), 0);
    EXPECT_GT(LeadingNumber("99999999999999999999"), kLastRegister);
}

TEST(RegisterRangeTest, KeysMoveTheBlockWithinTheAddressableRegisters) {
    struct Case {
        RangeKey key;
        long first, count;
        std::optional<long> moved;
    } cases[] = {
        {RangeKey::PageDown, 16, 8, 24},
        {RangeKey::PageUp, 16, 8, 8},
        {RangeKey::PageUp, 5, 8, std::nullopt},  // would start below 0
        {RangeKey::PageUp, 8, 8, 0},
        {RangeKey::Up, 0, 8, std::nullopt},
        {RangeKey::Up, 1, 8, 0},
        {RangeKey::Down, 65535, 1, std::nullopt},  // no register 65536
        {RangeKey::Down, 65527, 8, 65528},
        {RangeKey::PageDown, 65528, 8, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedFirstRegister(c.key, c.first, c.count), c.moved) << static_cast<int>(c.key) << " " << c.first;
    }
    EXPECT_EQ(FirstForLast(40, 8), 33);
    EXPECT_EQ(FirstForLast(5, 8), std::nullopt);
}

}  // namespace
}  // namespace tavo::monitor
