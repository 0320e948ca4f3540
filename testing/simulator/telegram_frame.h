#pragma once
// The controller's side of the two telegram frames: checking a request's
// checksum and framing a reply. Written from the controller's point of view
// on purpose, apart from the workstation's and the tools' framing code, so
// that a fault in theirs cannot hide behind the same fault here.
#include <string>
#include <string_view>

namespace tavo::simulator {

enum class FrameCheck { Good, BadChecksum, Malformed };

// "/" + peripheral + command + data + 2 checksum digits + ";". The checksum
// is the 8-bit sum of the hexadecimal pairs after "/" (a lone last digit
// counts alone); checksum digits of either case are accepted.
FrameCheck CheckSlash(std::string_view telegram);
// "$" + peripheral + text + 2 checksum digits + line feed; the checksum is
// the 8-bit sum of the character codes from "$" to the end of the text.
FrameCheck CheckDollar(std::string_view telegram);

// Reply frames with upper-case checksum digits.
std::string FrameSlash(std::string_view peripheral, std::string_view codeAndData);
std::string FrameDollar(std::string_view peripheral, std::string_view text);

// Hexadecimal helpers of the controller: fixed width, upper case.
std::string Hex(unsigned long value, int digits);
// Reads all of text as a hexadecimal number; false when a character is not a hex digit.
bool ParseHex(std::string_view text, unsigned long& value);
// Two decimal digits of 0-99 (peripheral numbers, clock fields, type indexes).
std::string Decimal2(int value);

}  // namespace tavo::simulator
