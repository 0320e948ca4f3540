#pragma once
// Motorola S-record lines as the controllers' boot loaders take them: "S",
// a type digit, the count of address, data and checksum bytes, the address,
// the data and the checksum, all digits upper case. The loader writes them
// and checks every line it reads before one byte goes out; the simulator's
// boot loader checks what it receives with the same rules.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::protocol {

// The most bytes of address, data and checksum one record can carry: its
// count is one byte.
inline constexpr std::size_t kLargestSRecordCount = 0xFF;

// The highest address the loader's data records can carry: they are S1 or
// S2, and an S2 address has six hex digits.
inline constexpr std::uint32_t kLargestS2Address = 0xFFFFFF;

// A whole record with its count and checksum. `addressDigits` is 4 (S0, S1,
// S9), 6 (S2, S8) or 8 (S3, S7); `dataHex` is upper-case hex digits, an even
// number of them. The count is taken from what is written, never given;
// nothing when it would pass kLargestSRecordCount, since no boot loader
// could take such a record.
std::optional<std::string> FormatSRecord(char type, std::uint32_t address, int addressDigits,
                                         std::string_view dataHex);

enum class SRecordCheck {
    Good,
    NotARecord,   // no "S" and type digit, or a type the loaders never send
    BadDigits,    // a character that is not an upper-case hex digit, or an odd number of them
    BadCount,     // the count does not match the bytes on the line
    BadChecksum,
};

// Checks one line (without its line end).
SRecordCheck CheckSRecordLine(std::string_view line);

// Number of address digits of a record type: S0/S1/S5/S9 4, S2/S8 6,
// S3/S7 8; 0 for any other character.
int SRecordAddressDigits(char type);

}  // namespace tavo::protocol
