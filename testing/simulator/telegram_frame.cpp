/*
 * Checks and builds both telegram frames around two sums: PairSum adds the values of hexadecimal
 * pairs for the slash frame, ByteSum adds character codes for the dollar frame. The check
 * functions test length and delimiters first, which keeps the later slices in range, and then
 * compare the sum with the checksum field. The frame functions compute the same sum and append it
 * through Hex. Nothing is kept between calls.
 */
#include "testing/simulator/telegram_frame.h"

namespace tavo::simulator {
namespace {

int Digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Sum of the hexadecimal pairs of body; -1 when a character is not a digit.
int PairSum(std::string_view body) {
    // "0510" gives 0x05 + 0x10 = 0x15, and "051" gives 0x05 + 0x1 = 0x06. An empty body sums to 0.
    unsigned sum = 0;
    for (std::size_t i = 0; i < body.size(); i += 2) {
        const int hi = Digit(body[i]);
        if (hi < 0) return -1;
        if (i + 1 == body.size()) {
            sum += static_cast<unsigned>(hi);
            break;
        }
        const int lo = Digit(body[i + 1]);
        if (lo < 0) return -1;
        sum += static_cast<unsigned>(hi * 16 + lo);
    }
    // The mask keeps results within 0-255, apart from the -1 for a bad digit.
    return static_cast<int>(sum & 0xFF);
}

int ByteSum(std::string_view text) {
    unsigned sum = 0;
    for (char c : text) sum += static_cast<unsigned char>(c);
    return static_cast<int>(sum & 0xFF);
}

// Needs two characters; both callers slice them off after their length test.
int ChecksumField(std::string_view two) {
    const int hi = Digit(two[0]);
    const int lo = Digit(two[1]);
    return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

}  // namespace

FrameCheck CheckSlash(std::string_view t) {
    // "/", two peripheral digits, two command digits, two checksum digits, ";".
    if (t.size() < 8 || t.front() != '/' || t.back() != ';') return FrameCheck::Malformed;
    // The 4 characters left out are "/", the two checksum digits and ";". In "/051015;" the body
    // is "0510" and the field "15", a good frame.
    const std::string_view body = t.substr(1, t.size() - 4);
    const int sum = PairSum(body);
    const int field = ChecksumField(t.substr(t.size() - 3, 2));
    if (sum < 0 || field < 0) return FrameCheck::Malformed;
    return sum == field ? FrameCheck::Good : FrameCheck::BadChecksum;
}

FrameCheck CheckDollar(std::string_view t) {
    if (t.size() < 6 || t.front() != '$' || t.back() != '\n') return FrameCheck::Malformed;
    const int field = ChecksumField(t.substr(t.size() - 3, 2));
    if (field < 0) return FrameCheck::Malformed;
    // The sum includes the "$": for "$05" it is 0x24 + 0x30 + 0x35 = 0x89, so "$0589\n" is good.
    return ByteSum(t.substr(0, t.size() - 3)) == field ? FrameCheck::Good : FrameCheck::BadChecksum;
}

std::string Hex(unsigned long value, int digits) {
    static const char kDigits[] = "0123456789ABCDEF";
    std::string s(static_cast<std::size_t>(digits), '0');
    // Filled from the right; digits beyond the width are dropped, so 0x1FF in two digits is "FF".
    for (int i = digits - 1; i >= 0; --i) {
        s[static_cast<std::size_t>(i)] = kDigits[value & 0xF];
        value >>= 4;
    }
    return s;
}

bool ParseHex(std::string_view text, unsigned long& value) {
    value = 0;
    if (text.empty()) return false;
    for (char c : text) {
        const int d = Digit(c);
        if (d < 0) return false;
        value = value * 16 + static_cast<unsigned long>(d);
    }
    return true;
}

std::string Decimal2(int value) {
    return std::string {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

std::string FrameSlash(std::string_view peripheral, std::string_view codeAndData) {
    std::string body;
    body.append(peripheral).append(codeAndData);
    // Both parts must be hexadecimal digits, because PairSum's -1 is not tested here.
    return "/" + body + Hex(static_cast<unsigned long>(PairSum(body)), 2) + ";";
}

std::string FrameDollar(std::string_view peripheral, std::string_view text) {
    std::string t = "$";
    t.append(peripheral).append(text);
    return t + Hex(static_cast<unsigned long>(ByteSum(t)), 2) + "\n";
}

}  // namespace tavo::simulator
