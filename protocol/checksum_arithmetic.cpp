/*
 * Sums telegram and S-record text in 32 bits and cuts the result to its low byte at the end. The
 * S-record functions build on HexPairSum.
 */
#include "protocol/checksum_arithmetic.h"

namespace tavo::protocol {

std::uint8_t HexPairSum(std::string_view text, HexRule rule) {
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        sum += ReadHex(text.substr(i, 2), rule);
    }
    return static_cast<std::uint8_t>(sum);
}

std::uint8_t CharCodeSum(std::string_view text) {
    std::uint32_t sum = 0;
    for (char c : text) sum += static_cast<unsigned char>(c);
    return static_cast<std::uint8_t>(sum);
}

std::uint8_t SRecordChecksum(std::string_view countAddressData) {
    // The complement is taken in int, so the cast is needed to get back to one byte: sum 03 gives
    // FC.
    return static_cast<std::uint8_t>(~HexPairSum(countAddressData, HexRule::NonHexCountsZero));
}

bool HasValidSRecordChecksum(std::string_view record) {
    // "S", type digit, at least the count pair, and the checksum pair.
    if (record.size() < 6 || record.size() % 2 != 0) return false;
    // "S9030000FC" leaves "030000" here: the two leading characters and the checksum pair are not
    // summed.
    const std::string_view body = record.substr(2, record.size() - 4);
    const std::uint32_t stated = HexPairValue(record.substr(record.size() - 2), 2);
    return SRecordChecksum(body) == stated;
}

}  // namespace tavo::protocol
