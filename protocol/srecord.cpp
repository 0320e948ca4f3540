/*
 * Builds S-record lines and checks received ones. Both directions share SRecordChecksum, directly
 * or through HasValidSRecordChecksum, so a formatted record and its check agree on what is summed.
 */
#include "protocol/srecord.h"

#include <cstdio>

#include "protocol/checksum_arithmetic.h"

namespace tavo::protocol {

namespace {

bool IsUpperHex(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); }

}  // namespace

int SRecordAddressDigits(char type) {
    switch (type) {
        case '0': case '1': case '5': case '9': return 4;
        case '2': case '8': return 6;
        case '3': case '7': return 8;
        default: return 0;
    }
}

std::optional<std::string> FormatSRecord(char type, std::uint32_t address, int addressDigits,
                                         std::string_view dataHex) {
    // Two hex digits make a byte, and the 1 is the checksum: 4 address digits and 32 data digits
    // give 2 + 16 + 1 = 19, written "13".
    const std::size_t bytes = static_cast<std::size_t>(addressDigits) / 2 + dataHex.size() / 2 + 1;
    if (bytes > kLargestSRecordCount) return std::nullopt;
    char head[16];
    // The width is only a minimum, so the address must fit in addressDigits for the count to hold.
    std::snprintf(head, sizeof head, "%02X%0*X", static_cast<unsigned>(bytes), addressDigits,
                  static_cast<unsigned>(address));
    std::string body = head;
    body += dataHex;
    std::string record = "S";
    record += type;
    record += body;
    record += HexByte(SRecordChecksum(body));
    return record;
}

SRecordCheck CheckSRecordLine(std::string_view line) {
    if (line.size() < 2 || line[0] != 'S') return SRecordCheck::NotARecord;
    const int addressDigits = SRecordAddressDigits(line[1]);
    if (addressDigits == 0) return SRecordCheck::NotARecord;
    const std::string_view digits = line.substr(2);
    // The 4 stands for the count pair and the checksum pair.
    if (digits.size() % 2 != 0 || digits.size() < static_cast<std::size_t>(4 + addressDigits)) {
        return SRecordCheck::BadDigits;
    }
    // This must come before the checksum test, whose reader would accept lower case and count
    // stray characters as 0.
    for (char c : digits) {
        if (!IsUpperHex(c)) return SRecordCheck::BadDigits;
    }
    // The count leaves out its own pair: "S9030000FC" has 8 digits after the type, 8 / 2 - 1 = 3.
    if (ReadHex(digits.substr(0, 2), HexRule::StopAtNonHex) != digits.size() / 2 - 1) return SRecordCheck::BadCount;
    return HasValidSRecordChecksum(line) ? SRecordCheck::Good : SRecordCheck::BadChecksum;
}

}  // namespace tavo::protocol
