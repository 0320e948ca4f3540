/*
 * Checks the conversions among numbers, binary digits, hex digits, float bit patterns and text,
 * mostly by running tables of inputs through one assertion. The tests share no state; only the
 * HexToBinary ones need a fixture, which swaps in a counting beep handler and puts the earlier one
 * back.
 */
#include "protocol/value_encoding.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/message_box.h"

namespace tavo::protocol {
namespace {

TEST(PadZerosTest, RightAlignsInWidthAddingAtMost32Zeros) {
    struct Case {
        std::string text;
        int width;
        std::string padded;
    };
    // The rows fit 32 zeros put in front and the last `width` characters kept, so "7" at width 40
    // comes back 33 long.
    const Case cases[] = {
        {"7", 4, "0007"},
        {"FF", 2, "FF"},
        {"ABCDE", 4, "BCDE"},
        {"", 2, "00"},
        {"7", 40, std::string(32, '0') + "7"},
        {"12", 0, ""},
        {"12", -3, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PadZeros(c.text, c.width), c.padded) << c.text << " " << c.width;
    }
}

TEST(NumberToBinaryTest, WritesDigitsPaddedOrCutToWidth) {
    struct Case {
        std::int32_t value;
        int width;
        std::string bits;
    };
    // Negative rows are the low 16 bits in two's complement: -65537 is 0xFFFEFFFF, whose lower
    // half is all ones.
    const Case cases[] = {
        {0, 4, "0000"},
        {5, 8, "00000101"},
        {255, 4, "1111"},                     // high digits dropped
        {-1, 16, std::string(16, '1')},
        {-2, 16, "1111111111111110"},
        {-32768, 16, "1000000000000000"},
        {-65536, 16, std::string(16, '0')},
        {-65537, 16, std::string(16, '1')},   // still a 16-bit pattern
        {65536, 20, "00010000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberToBinary(c.value, c.width), c.bits) << c.value;
    }
}

TEST(BinaryToNumberTest, ReadsDigitsAndSignOnlyFromSixteenOn) {
    struct Case {
        std::string bits;
        bool isSigned;
        double value;
    };
    // Signed reading takes off 65536 once there are sixteen digits and the first is 1: 32768
    // becomes -32768, and the seventeen-digit 65536 becomes 0. A stray character keeps its place
    // but counts as zero.
    const Case cases[] = {
        {std::string(16, '1'), false, 65535},
        {std::string(16, '1'), true, -1},
        {std::string(15, '1'), true, 32767},
        {"1000000000000000", true, -32768},
        {"10000000000000000", true, 0},
        {"101", false, 5},
        {"1x1", false, 5},
        {"", true, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BinaryToNumber(c.bits, c.isSigned), c.value) << c.bits << " " << c.isSigned;
    }
}

class HexToBinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = platform::SetBeepHandler([this] { ++beeps_; });
    }
    // The handler holds a pointer to this fixture, so it must be gone before the fixture is
    // destroyed.
    void TearDown() override { platform::SetBeepHandler(previous_); }
    int beeps_ = 0;
    std::function<void()> previous_;
};

TEST_F(HexToBinaryTest, WritesFourDigitsPerHexDigit) {
    EXPECT_EQ(HexToBinary("A5"), "10100101");
    EXPECT_EQ(HexToBinary("0f"), "00001111");
    EXPECT_EQ(HexToBinary(""), "");
    EXPECT_EQ(beeps_, 0);
}

TEST_F(HexToBinaryTest, StrayCharacterBeepsAndGivesQuestionMarks) {
    // One bad digit spoils the whole result, the valid 1 included, and each call beeps once.
    EXPECT_EQ(HexToBinary("1G"), "??");
    EXPECT_EQ(HexToBinary("G"), "??");
    EXPECT_EQ(beeps_, 2);
}

TEST(SingleHexTest, FloatBitsBothWays) {
    struct Case {
        float value;
        const char* hex;
    };
    const Case cases[] = {
        {1.0f, "3F800000"}, {-2.0f, "C0000000"}, {0.5f, "3F000000"},
        {100.0f, "42C80000"}, {-0.0f, "80000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SingleToHex(c.value), c.hex) << c.value;
        // Bits are compared because -0.0f == 0.0f would hide a lost sign.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(HexValue(c.hex)), std::bit_cast<std::uint32_t>(c.value))
            << c.hex;
    }
    // Zero stands outside the table because it is written as one digit, not eight.
    EXPECT_EQ(SingleToHex(0.0f), "0");
    EXPECT_EQ(HexValue("3f800000"), 1.0f);
}

TEST(SingleHexTest, ShortDigitsReadUnsigned) {
    // Four digits with a high first digit stay a small positive bit pattern.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(HexValue("8000")), 0x8000u);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(HexValue("")), 0u);
}

TEST(HexPairsToTextTest, ConvertsDataPairsOnly) {
    struct Case {
        const char* reply;
        std::string text;
    };
    // Seven characters in front and three at the end are not data: "/05A000", "4142", "5C;" gives
    // "AB".
    const Case cases[] = {
        {"/05A000484F4C415C;", "HOLA"},
        {"/05A00041425C;", "AB"},
        {"/05A0004142X5C;", "AB"},   // an odd data character is never read
        {"/05A0005C;", ""},
        {"/05;", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(HexPairsToText(c.reply), c.text) << c.reply;
    }
}

}  // namespace
}  // namespace tavo::protocol
