#pragma once
// Checksums of the workstation's two telegram frames.
#include <string>
#include <string_view>

namespace tavo::protocol {

// "/" telegram without checksum and terminator in; the same text with its
// two checksum digits and ";" out. The checksum is the sum, modulo 256, of
// the hexadecimal pairs after the "/" (the peripheral's decimal digits form
// the first pair), each read like the platform's hexadecimal literal; a
// lone last character counts as one digit.
std::string AddChecksum(std::string_view text);

// The same telegram with the checksum of a 16-bit running sum. Only the low
// byte of the sum reaches the line, so it equals AddChecksum for every text,
// also past the 128 pairs where a 16-bit sum would have overflowed.
std::string AddChecksum16(std::string_view text);

// "$" telegram without checksum in; the text, the sum of its character codes
// modulo 256 as two upper-case hexadecimal digits, and a line feed out.
std::string AddAsciiChecksum(std::string_view text);

}  // namespace tavo::protocol
