#pragma once
// The ways the compiler reads numbers. Which one applies depends on where
// the number stands: model-file fields and directive counts are read
// leniently, operands and symbol values strictly.
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavo::compiler {

// Leading blanks, an optional sign, then digits up to the first other
// character; no digits give 0. Saturates at the 32-bit limits.
std::int32_t ReadLeadingDecimal(std::string_view text);

// An operand is a number only when writing the value in decimal gives the
// text back exactly ("-1", "0", "250"); "+5", "05", "-0" are not numbers.
std::optional<std::int32_t> ReadOperandNumber(std::string_view text);

// A symbol's value text as a whole: optional sign, then only digits, within
// 32 bits ("05" and "+5" count). Anything else is no number.
std::optional<std::int32_t> ReadDecimalStrict(std::string_view text);

// A finite single-precision number written in decimal, the whole text:
// optional sign, digits with an optional decimal point, optional exponent.
// "inf", "nan", hex forms, trailing characters and values beyond the
// single-precision range are no number.
std::optional<float> ReadFloatStrict(std::string_view text);

}  // namespace tavo::compiler
