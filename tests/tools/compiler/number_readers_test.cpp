/*
 * Checks the readers that turn program text into numbers, with one table of texts per suite.
 * Integers and floats each have two readers that are run on the same text: one for an operand,
 * which may find no number, and one for a symbol's value text, which reads text without digits as
 * 0. Both refuse values out of range, while the plain leading-decimal reader clamps them. Floats
 * are compared by bit pattern.
 */
#include "tools/compiler/number_readers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace tavo::compiler {
namespace {

struct LeadingCase {
    const char* text;
    std::int32_t value;
};

class ReadLeadingDecimalCases : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(ReadLeadingDecimalCases, ReadsDigitsUpToTheFirstOther) {
    EXPECT_EQ(GetParam().value, ReadLeadingDecimal(GetParam().text)) << GetParam().text;
}

// In "  -7x" the blanks are skipped, the sign and the 7 are taken and the x ends the number. Too
// many digits give the nearest 32-bit limit. The lowest value is written as a subtraction because
// 2147483648 does not fit an int.
INSTANTIATE_TEST_SUITE_P(Texts, ReadLeadingDecimalCases,
                         ::testing::Values(LeadingCase{"12", 12}, LeadingCase{"  -7x", -7}, LeadingCase{"+3", 3},
                                           LeadingCase{"abc", 0}, LeadingCase{"", 0}, LeadingCase{"5abc", 5},
                                           LeadingCase{"99999999999", 2147483647},
                                           LeadingCase{"-99999999999", -2147483647 - 1}));

struct IntegerCase {
    const char* text;
    // When a flag is false the value beside it is not compared.
    bool operandNumber;  // as an operand written in the program
    std::int32_t operandValue;
    bool valueNumber;  // as a symbol's value text
    std::int32_t value;
};

class ReadIntegerCases : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ReadIntegerCases, OperandsWholeValueTextsFromTheirStart) {
    const IntegerCase& c = GetParam();
    const auto operand = ReadOperandNumber(c.text);
    const auto value = ReadValueText(c.text);
    // Both presence checks come first, so the comparisons below run only where a number was both
    // expected and found.
    ASSERT_EQ(c.operandNumber, operand.has_value()) << c.text;
    ASSERT_EQ(c.valueNumber, value.has_value()) << c.text;
    if (operand) {
        EXPECT_EQ(c.operandValue, *operand) << c.text;
    }
    if (value) {
        EXPECT_EQ(c.value, *value) << c.text;
    }
}

// An operand must be a number in its plainest form: "05", "+5", "-0" and "5abc" are refused. As
// value texts they give 5, 5, 0 and 5, and "+-5" gives 0 because no digit follows the first sign.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadIntegerCases,
    ::testing::Values(IntegerCase{"250", true, 250, true, 250}, IntegerCase{"-1", true, -1, true, -1},
                      IntegerCase{"0", true, 0, true, 0}, IntegerCase{"05", false, 0, true, 5},
                      IntegerCase{"+5", false, 0, true, 5}, IntegerCase{"-0", false, 0, true, 0},
                      IntegerCase{"5abc", false, 0, true, 5}, IntegerCase{"ABC", false, 0, true, 0},
                      IntegerCase{"", false, 0, true, 0}, IntegerCase{"  12 ", false, 0, true, 12},
                      IntegerCase{"+-5", false, 0, true, 0}, IntegerCase{"2147483647", true, 2147483647, true, 2147483647},
                      IntegerCase{"-2147483648", true, -2147483647 - 1, true, -2147483647 - 1},
                      // Beyond 32 bits a value text is refused rather than wrapped.
                      IntegerCase{"2147483648", false, 0, false, 0}, IntegerCase{"-2147483649", false, 0, false, 0},
                      IntegerCase{"99999999999999999999x", false, 0, false, 0}));

struct FloatCase {
    const char* text;
    bool operandNumber;  // as an operand written in the program
    // For example -2.25E1 is -22.5, or -1.40625 times 2 to the 4th: sign 1, exponent 127 + 4 =
    // 131, fraction 0.40625, together 0xC1B40000.
    std::uint32_t operandBits;  // IEEE single precision, worked out by hand
    bool valueNumber;  // as a symbol's value text
    std::uint32_t valueBits;
};

std::uint32_t Bits(float value) {
    std::uint32_t bits = 0;
    // Copying the bytes gives the exact pattern. Comparing floats with == would take -0 for 0 and
    // miss a lost sign.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

class ReadFloatCases : public ::testing::TestWithParam<FloatCase> {};

// The two readers part only on text that does not begin with a number: no operand, but a value
// text of 0.
TEST_P(ReadFloatCases, OperandsFromTheirStartValueTextsWithoutDigitsAsZero) {
    const FloatCase& c = GetParam();
    const auto operand = ReadLeadingFloat(c.text);
    const auto value = ReadFloatValueText(c.text);
    ASSERT_EQ(c.operandNumber, operand.has_value()) << c.text;
    ASSERT_EQ(c.valueNumber, value.has_value()) << c.text;
    if (operand) {
        EXPECT_EQ(c.operandBits, Bits(*operand)) << c.text;
    }
    if (value) {
        EXPECT_EQ(c.valueBits, Bits(*value)) << c.text;
    }
}

// A row whose text reads the same both ways.
constexpr FloatCase Same(const char* text, bool number, std::uint32_t bits) {
    // One flag and one pattern fill both halves of the row; rows where the readers differ are
    // spelled out as FloatCase.
    return {text, number, bits, number, bits};
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadFloatCases,
    ::testing::Values(Same("1.5", true, 0x3FC00000), Same("-2.25E1", true, 0xC1B40000),
                      Same("0.5", true, 0x3F000000), Same("+2", true, 0x40000000),
                      Same(".25", true, 0x3E800000), Same("3.", true, 0x40400000),
                      Same("1e2", true, 0x42C80000),
                      // Whatever follows the number is not looked at.
                      Same("1.5abc", true, 0x3FC00000), Same("  2.5", true, 0x40200000),
                      Same("1.5 ", true, 0x3FC00000), Same("1e", true, 0x3F800000),
                      Same("2E+x", true, 0x40000000), Same("0x10", true, 0x00000000),
                      Same("-0", true, 0x80000000),
                      // Too small for single precision: zero, keeping the sign.
                      Same("1e-50", true, 0x00000000), Same("-1e-400", true, 0x80000000),
                      // No digits at the start: no operand, but a value text of 0.
                      FloatCase{"abc1.5", false, 0, true, 0}, FloatCase{".", false, 0, true, 0},
                      FloatCase{"", false, 0, true, 0}, FloatCase{"- 1", false, 0, true, 0},
                      FloatCase{"ABC", false, 0, true, 0}, FloatCase{"-ABC", false, 0, true, 0},
                      FloatCase{"i", false, 0, true, 0}, FloatCase{"NA", false, 0, true, 0},
                      // Infinities, NaN and values beyond the range are no number either way.
                      Same("inf", false, 0), Same("nan", false, 0), Same("-infinity", false, 0),
                      Same(" +INF", false, 0), Same("NaN(1)", false, 0), Same("1e39", false, 0),
                      Same("-1e400", false, 0)));

}  // namespace
}  // namespace tavo::compiler
