#include "protocol/checksum_arithmetic.h"

#include <gtest/gtest.h>

namespace tavo::protocol {
namespace {

TEST(HexPairValueTest, ReadsEveryPositionAndCountsStrayCharactersZero) {
    struct Case {
        const char* text;
        int digits;
        std::uint32_t value;
    };
    const Case cases[] = {
        {"1F", 2, 0x1F},   {"ab", 2, 0xAB}, {"1g", 2, 0x10}, {"g1", 2, 0x01},
        {"7F00", 4, 0x7F00}, {"15;", 2, 0x15}, {"A", 2, 0xA0}, {"", 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexPairValue(c.text, c.digits), c.value) << c.text;
    }
}

TEST(HexPairSumTest, TheTwoReadingRulesDifferOnlyOnStrayCharacters) {
    EXPECT_EQ(HexPairSum("0510", HexRule::StopAtNonHex), 0x15);
    EXPECT_EQ(HexPairSum("0510", HexRule::NonHexCountsZero), 0x15);
    EXPECT_EQ(HexPairSum("1G", HexRule::StopAtNonHex), 0x01);
    EXPECT_EQ(HexPairSum("1G", HexRule::NonHexCountsZero), 0x10);
    EXPECT_EQ(HexPairSum("G1", HexRule::StopAtNonHex), 0x00);
    EXPECT_EQ(HexPairSum("G1", HexRule::NonHexCountsZero), 0x01);
}

TEST(FramerChecksumTest, SlashAndDollarVectorsOfTheTools) {
    // Peripheral 5, request 10: 05+10 = 15. Peripheral 99, request 1F: 99+1F = B8.
    EXPECT_EQ(HexByte(HexPairSum("0510", HexRule::NonHexCountsZero)), "15");
    EXPECT_EQ(HexByte(HexPairSum("991F", HexRule::NonHexCountsZero)), "B8");
    // $05VER: 374 = 176.
    EXPECT_EQ(HexByte(CharCodeSum("$05VER")), "76");
}

TEST(SRecordChecksumTest, IsComplementOfPairSum) {
    // 05+00+00+AA+BB = 16A, low byte 6A, complement 95.
    EXPECT_EQ(SRecordChecksum("050000AABB"), 0x95);
    // Name record of MIXER2 at 7F00: 0C+7F+00+4D+49+58+45+52+32+20+20+00 = 282, complement 7D.
    EXPECT_EQ(SRecordChecksum("0C7F004D4958455232202000"), 0x7D);
    // S9 with address 0000: 03, complement FC.
    EXPECT_EQ(SRecordChecksum("030000"), 0xFC);
}

TEST(SRecordChecksumTest, ValidatesWholeLines) {
    struct Case {
        const char* record;
        bool valid;
    };
    const Case cases[] = {
        {"S1050000AABB95", true},
        {"S1050000aabb95", true},
        {"S0044F4B0061", true},      // boot loader's accepted reply: 04+4F+4B+00 = 9E, complement 61
        {"S9030000FC", true},
        {"S1050000AABB96", false},   // off by one
        {"S1050000AABB9", false},    // odd length: no whole checksum pair
        {"S105", false},
        {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HasValidSRecordChecksum(c.record), c.valid) << c.record;
    }
}

}  // namespace
}  // namespace tavo::protocol
