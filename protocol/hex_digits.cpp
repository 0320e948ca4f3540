/*
 * Converts between hexadecimal text and numbers, with HexDigitValue as the single test of what
 * counts as a digit; both readers shift four bits per position, so excess high digits fall out.
 */
#include "protocol/hex_digits.h"

namespace tavo::protocol {
namespace {
constexpr char kDigits[] = "0123456789ABCDEF";
}

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::uint32_t ReadHex(std::string_view digits, HexRule rule) {
    std::uint32_t value = 0;
    for (char c : digits) {
        int digit = HexDigitValue(c);
        if (digit < 0) {
            if (rule == HexRule::StopAtNonHex) break;
            digit = 0;
        }
        value = (value << 4) | static_cast<std::uint32_t>(digit);
    }
    return value;
}

std::uint32_t HexPairValue(std::string_view text, int digitCount) {
    std::uint32_t value = 0;
    for (int i = 0; i < digitCount; ++i) {
        // A missing position still shifts the value: "A" with digitCount 2 gives A0, while ReadHex
        // reads the same text as 0A.
        int digit = static_cast<std::size_t>(i) < text.size() ? HexDigitValue(text[i]) : 0;
        value = (value << 4) | static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
    }
    return value;
}

std::string HexByte(std::uint8_t value) { return {kDigits[value >> 4], kDigits[value & 0x0F]}; }

std::string HexNumber(std::uint32_t value) {
    std::string hex;
    // The loop body runs before the test, so that 0 still yields one digit.
    do {
        hex.insert(hex.begin(), kDigits[value & 0x0Fu]);
        value >>= 4;
    } while (value != 0);
    return hex;
}

}  // namespace tavo::protocol
