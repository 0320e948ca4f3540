/*
 * Reads a number from the front of a text and ignores what follows it. The radix prefix is tried
 * first, then the decimal form. StartsWithNumber and LeadingValue share the same two scanners, so
 * they agree on what counts as a number.
 */
#include "workstation/shell/leading_value.h"

#include <cctype>
#include <cstdint>
#include <charconv>
#include <cmath>

namespace tavo::shell {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal number at the start of `text`, 0 when none.
std::size_t DecimalLength(std::string_view text) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digitsStart = i;
    while (i < text.size() && IsDigit(text[i])) ++i;
    // Digits on both sides of the point are counted together, so "5." and ".5" are numbers while
    // "." and "-" are not.
    std::size_t digits = i - digitsStart;
    if (i < text.size() && text[i] == '.') {
        ++i;
        const std::size_t fractionStart = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        digits += i - fractionStart;
    }
    if (digits == 0) return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        const std::size_t exponentStart = j;
        while (j < text.size() && IsDigit(text[j])) ++j;
        // The exponent is taken only when it has a digit: "12e" and "12e+" both have length 2 and
        // read as 12.
        if (j > exponentStart) i = j;
    }
    return i;
}

// "&H1F", "&O17": the base, or 0 when the text has no such prefix with a digit after it.
int RadixPrefix(std::string_view text) {
    // The shortest valid form has three characters, such as "&H0"; a sign before the "&" is not
    // accepted.
    if (text.size() < 3 || text[0] != '&') return 0;
    const char kind = static_cast<char>(std::toupper(static_cast<unsigned char>(text[1])));
    const char first = text[2];
    if (kind == 'H' && std::isxdigit(static_cast<unsigned char>(first))) return 16;
    if (kind == 'O' && first >= '0' && first <= '7') return 8;
    return 0;
}

double RadixValue(std::string_view digits, int base) {
    std::uint64_t value = 0;
    for (char c : digits) {
        int d = 0;
        if (IsDigit(c)) d = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c))) d = std::toupper(static_cast<unsigned char>(c)) - 'A' + 10;
        else break;
        // Ends an octal number at 8 or 9: "&O178" is read as octal 17, which is 15.
        if (d >= base) break;
        // The mask keeps the low 32 bits, so extra leading digits drop out instead of overflowing.
        value = (value * static_cast<unsigned>(base) + static_cast<unsigned>(d)) & 0xFFFFFFFFu;
    }
    // The value decides the width, not the number of digits: "&H8000" and "&H00008000" are both
    // -32768, "&H10000" is 65536 and "&HFFFFFFFF" is -1.
    if (value <= 0xFFFF) return static_cast<std::int16_t>(static_cast<std::uint16_t>(value));
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
}

}  // namespace

bool StartsWithNumber(std::string_view text) { return RadixPrefix(text) != 0 || DecimalLength(text) != 0; }

double LeadingValue(std::string_view text) {
    if (const int base = RadixPrefix(text)) return RadixValue(text.substr(2), base);
    const std::size_t length = DecimalLength(text);
    if (length == 0) return 0;
    // Independent of the user's locale: the point is the separator here.
    std::string_view number = text.substr(0, length);
    const bool negative = number.front() == '-';
    // from_chars refuses a leading "+", so the sign is taken off here and a minus is applied at
    // the end.
    if (number.front() == '+' || number.front() == '-') number.remove_prefix(1);
    double value = 0;
    const auto parsed = std::from_chars(number.data(), number.data() + number.size(), value, std::chars_format::general);
    if (parsed.ec == std::errc::result_out_of_range) {
        // Too small to hold is as good as 0; too large is beyond any register.
        const bool tiny = number.find("e-") != std::string_view::npos || number.find("E-") != std::string_view::npos;
        // from_chars leaves `value` unchanged when out of range, so it is set here: "1e-400" gives
        // 0, "1e400" infinity and "-1e400" minus infinity.
        value = tiny ? 0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

}  // namespace tavo::shell
