#pragma once
// The text helpers with which telegram fields are built and reply fields
// decoded: zero padding, binary digit strings, single-precision values as
// hexadecimal digits and text carried as hexadecimal pairs. No state.
#include <cstdint>
#include <string>
#include <string_view>

namespace tavo::protocol {

// The last `width` characters of 32 "0" followed by `text`: shorter texts get
// leading zeros (never more than 32), longer ones keep only their tail. A
// width of 0 or less gives the empty text.
std::string PadZeros(std::string_view text, int width);

// Four binary digits per hexadecimal digit. A character that is not a
// hexadecimal digit sounds the system beep and gives "??".
std::string HexToBinary(std::string_view digits);

// Binary digits of `value`, most significant first, padded or cut to `width`
// by PadZeros. A negative value is written as its 16-bit two's complement.
std::string NumberToBinary(std::int32_t value, int width);

// The value of a binary digit string ("1" counts, anything else 0). Signed:
// a text of at least 16 digits whose first digit is "1" gives its value less
// 65536.
double BinaryToNumber(std::string_view digits, bool isSigned);

// The 32 bits of a single-precision value in hexadecimal, without leading
// zeros (+0.0 gives "0"); callers pad to 8 digits.
std::string SingleToHex(float value);

// The single-precision value whose 32 bits the hexadecimal digits give. The
// digits are read as an unsigned number, so a short text never turns into a
// negative 16-bit pattern.
float HexValue(std::string_view digits);

// The characters carried by the data pairs of a stored "/" reply ("/",
// peripheral, reply code, two unused characters, data pairs, checksum, ";").
std::string HexPairsToText(std::string_view reply);

}  // namespace tavo::protocol
