/*
 * Converts telegram fields between text, binary digits and single-precision bits, without keeping
 * state between calls. NumberToBinary relies on PadZeros for its width and HexToBinary on
 * NumberToBinary for each digit; the hexadecimal reading itself is left to the shared digit
 * functions.
 */
#include "protocol/value_encoding.h"

#include <bit>

#include "platform/message_box.h"
#include "protocol/hex_digits.h"

namespace tavo::protocol {

namespace {
constexpr int kMaxPadZeros = 32;
}

std::string PadZeros(std::string_view text, int width) {
    if (width <= 0) return {};
    std::string padded(kMaxPadZeros, '0');
    padded += text;
    const std::size_t keep = static_cast<std::size_t>(width);
    // "101" with width 8 is cut from 35 characters to "00000101"; a width beyond the padded length
    // returns everything.
    return keep >= padded.size() ? padded : padded.substr(padded.size() - keep);
}

std::string HexToBinary(std::string_view digits) {
    std::string bits;
    bits.reserve(digits.size() * 4);
    for (char c : digits) {
        const int digit = HexDigitValue(c);
        if (digit < 0) {
            platform::Beep();
            // Bits already gathered are dropped, so the caller never gets a partial result.
            return "??";
        }
        // The width of 4 keeps the digits aligned: 3 must give "0011", not "11".
        bits += NumberToBinary(digit, 4);
    }
    return bits;
}

std::string NumberToBinary(std::int32_t value, int width) {
    // Negative register values are 16-bit quantities; keeping the low 16 bits
    // also covers values below -65536, which one addition of 65536 would not
    // bring into range.
    std::uint32_t rest = value < 0 ? static_cast<std::uint32_t>(value) & 0xFFFFu
                                   : static_cast<std::uint32_t>(value);
    std::string bits;
    do {
        bits.insert(bits.begin(), static_cast<char>('0' + (rest & 1u)));
        rest >>= 1;
    } while (rest != 0);
    return PadZeros(bits, width);
}

double BinaryToNumber(std::string_view digits, bool isSigned) {
    double sum = 0;
    for (char c : digits) {
        sum = sum * 2 + (c == '1' ? 1 : 0);
    }
    // Sixteen ones sum to 65535 and become -1; a shorter text stays positive even with a leading
    // 1.
    if (isSigned && digits.size() >= 16 && digits.front() == '1') {
        sum -= 65536;
    }
    return sum;
}

// The bit pattern is copied, not the number converted: 1.0 gives "3F800000".
std::string SingleToHex(float value) { return HexNumber(std::bit_cast<std::uint32_t>(value)); }

float HexValue(std::string_view digits) {
    return std::bit_cast<float>(ReadHex(digits, HexRule::StopAtNonHex));
}

std::string HexPairsToText(std::string_view reply) {
    // "/", peripheral, reply code and two unused characters come first; the
    // checksum and ";" at the end are never data.
    constexpr std::size_t kHeader = 7;
    constexpr std::size_t kTrailer = 3;
    // Keeps the unsigned subtraction below from wrapping; a reply of exactly 10 characters has no
    // data and gives an empty text.
    if (reply.size() < kHeader + kTrailer) return {};
    const std::string_view data = reply.substr(kHeader, reply.size() - kHeader - kTrailer);
    std::string text;
    // Only whole pairs are read, so an odd last character is dropped; "4142" gives "AB".
    for (std::size_t p = 0; p + 2 <= data.size(); p += 2) {
        text += static_cast<char>(ReadHex(data.substr(p, 2), HexRule::StopAtNonHex));
    }
    return text;
}

}  // namespace tavo::protocol
