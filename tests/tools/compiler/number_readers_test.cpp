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

INSTANTIATE_TEST_SUITE_P(Texts, ReadLeadingDecimalCases,
                         ::testing::Values(LeadingCase{"12", 12}, LeadingCase{"  -7x", -7}, LeadingCase{"+3", 3},
                                           LeadingCase{"abc", 0}, LeadingCase{"", 0}, LeadingCase{"5abc", 5},
                                           LeadingCase{"99999999999", 2147483647},
                                           LeadingCase{"-99999999999", -2147483647 - 1}));

struct StrictCase {
    const char* text;
    bool operandNumber;  // as an operand written in the program
    bool symbolNumber;   // as a symbol's value text
    std::int32_t value;
};

class ReadIntegerCases : public ::testing::TestWithParam<StrictCase> {};

TEST_P(ReadIntegerCases, AcceptsOnlyWholeNumbers) {
    const StrictCase& c = GetParam();
    const auto operand = ReadOperandNumber(c.text);
    const auto symbol = ReadDecimalStrict(c.text);
    EXPECT_EQ(c.operandNumber, operand.has_value()) << c.text;
    EXPECT_EQ(c.symbolNumber, symbol.has_value()) << c.text;
    if (operand) {
        EXPECT_EQ(c.value, *operand);
    }
    if (symbol) {
        EXPECT_EQ(c.value, *symbol);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadIntegerCases,
    ::testing::Values(StrictCase{"250", true, true, 250}, StrictCase{"-1", true, true, -1},
                      StrictCase{"0", true, true, 0}, StrictCase{"05", false, true, 5},
                      StrictCase{"+5", false, true, 5}, StrictCase{"-0", false, true, 0},
                      StrictCase{"5abc", false, false, 0}, StrictCase{"Y", false, false, 0},
                      StrictCase{"", false, false, 0}, StrictCase{" 5", false, false, 0},
                      StrictCase{"+-5", false, false, 0}, StrictCase{"2147483647", true, true, 2147483647},
                      StrictCase{"2147483648", false, false, 0}));

struct FloatCase {
    const char* text;
    bool ok;
    std::uint32_t bits;  // IEEE single precision, worked out by hand
};

class ReadFloatStrictCases : public ::testing::TestWithParam<FloatCase> {};

TEST_P(ReadFloatStrictCases, ReadsFiniteDecimalNumbersOnly) {
    const FloatCase& c = GetParam();
    const auto value = ReadFloatStrict(c.text);
    ASSERT_EQ(c.ok, value.has_value()) << c.text;
    if (!value) return;
    std::uint32_t bits = 0;
    std::memcpy(&bits, &*value, sizeof bits);
    EXPECT_EQ(c.bits, bits) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ReadFloatStrictCases,
    ::testing::Values(FloatCase{"1.5", true, 0x3FC00000}, FloatCase{"-2.25E1", true, 0xC1B40000},
                      FloatCase{"0.5", true, 0x3F000000}, FloatCase{"+2", true, 0x40000000},
                      FloatCase{".25", true, 0x3E800000}, FloatCase{"3.", true, 0x40400000},
                      FloatCase{"1e2", true, 0x42C80000}, FloatCase{"inf", false, 0}, FloatCase{"nan", false, 0},
                      FloatCase{"-infinity", false, 0}, FloatCase{"5abc", false, 0}, FloatCase{"0x10", false, 0},
                      FloatCase{"1e", false, 0}, FloatCase{".", false, 0}, FloatCase{"", false, 0},
                      FloatCase{"1e39", false, 0}, FloatCase{"1.5 ", false, 0}));

}  // namespace
}  // namespace tavo::compiler
