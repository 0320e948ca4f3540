#pragma once
// Reading and writing hexadecimal digits on the line.
//
// Two reading rules live side by side because the two families of programs
// have always read telegrams differently, and a controller answers both:
// the workstation reads a pair like the platform's hexadecimal literal (stop
// at the first character that is not a digit), the tools take every position
// as a digit and let a stray character count 0.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo::protocol {

enum class HexRule {
    // "1G" reads 1, "G1" reads 0: digits from the first character on, up to
    // the first character that is not a hexadecimal digit.
    StopAtNonHex,
    // "1G" reads 10 (hex), "G1" reads 1: every character is a digit position,
    // one that is not a hexadecimal digit counts 0.
    NonHexCountsZero,
};

// 0-15 for '0'-'9', 'A'-'F', 'a'-'f'; -1 for any other character.
int HexDigitValue(char c);

// Reads all of `digits` as one hexadecimal number under `rule`, most
// significant first. Only the low 32 bits are kept when there are more than
// eight digits. No digit at all reads 0.
std::uint32_t ReadHex(std::string_view digits, HexRule rule);

// The tools' reader: `digitCount` positions from the start of `text`, each
// multiplied in as a digit; a stray character, or a position past the end of
// the text (where the line's terminator would stand), counts 0.
std::uint32_t HexPairValue(std::string_view text, int digitCount);

// Two upper-case hexadecimal digits, as every checksum on the line is written.
std::string HexByte(std::uint8_t value);

// Upper-case hexadecimal digits of `value` without leading zeros; 0 gives "0".
std::string HexNumber(std::uint32_t value);

}  // namespace tavo::protocol
