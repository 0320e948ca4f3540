#pragma once
// The ways the compiler reads numbers. Which one applies depends on where
// the number stands: model-file fields and directive counts are read
// leniently, operands written in the program strictly, and the value texts
// of symbols and float operands from their start, as programs written for
// the controllers have always been read.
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

// A symbol's value text: read as ReadLeadingDecimal does, so "ABC" is 0 and
// "5abc" is 5. Only a value beyond 32 bits is no number: wrapped or cut, it
// would put a value the program never wrote into the object file.
std::optional<std::int32_t> ReadValueText(std::string_view text);

// A single-precision number from the start of the text: leading blanks,
// optional sign, digits with an optional decimal point, optional exponent;
// whatever follows is ignored ("1.5abc" is 1.5). No digits, or a value beyond
// the single-precision range, is no number: "inf", "nan" and hexadecimal
// forms are not decimal numbers, and an infinity is nothing a controller can
// compute with. A value too small to hold becomes zero.
std::optional<float> ReadLeadingFloat(std::string_view text);

// A symbol's value text used as a float operand: read as ReadLeadingFloat
// does, and, as for an integer value text, a text without digits is 0
// ("ABC", ""). Infinities, NaN and a value beyond the single-precision range
// stay no number.
std::optional<float> ReadFloatValueText(std::string_view text);

}  // namespace tavo::compiler
