#pragma once
// The checksum sums shared by the workstation's telegram helpers and the
// tools' framers and S-record conversion. All sums are kept modulo 256 in
// unsigned arithmetic: the line only ever carries the low byte, and a long
// text must wrap rather than overflow.
#include <cstdint>
#include <string_view>

#include "protocol/hex_digits.h"

namespace tavo::protocol {

// 8-bit sum of the consecutive two-character groups of `text`, each read
// with `rule`; a lone last character is read as one digit. Callers that must
// leave an odd leftover unsummed pass an even-length view.
std::uint8_t HexPairSum(std::string_view text, HexRule rule);

// 8-bit sum of the character codes (Windows-1252 byte values) of `text`:
// the "$" telegram checksum.
std::uint8_t CharCodeSum(std::string_view text);

// S-record checksum of the count, address and data digits (the record
// without "S", type digit and checksum): one's complement of the 8-bit sum
// of their pairs.
std::uint8_t SRecordChecksum(std::string_view countAddressData);

// Whether an S-record line ("S", type digit, count, address, data,
// checksum; no line end) carries the right checksum in its last pair. A line
// too short to hold a count and a checksum, or of odd length, is not valid.
bool HasValidSRecordChecksum(std::string_view record);

}  // namespace tavo::protocol
