/*
 * Turns record lines into telegrams and mirrors their data in a byte image. The kind found by
 * RecordKindOf over the whole file steers MakeRecordTelegram for each line, and StoreTelegram then
 * reads address and data back out of the telegram text itself. Reset has to precede a new
 * build-up, since bytes left from an earlier one would count in the CRC.
 */
#include "tools/loader/remote_image.h"

#include <algorithm>

#include "protocol/hex_digits.h"
#include "protocol/image_crc.h"

namespace tavo::loader {

namespace {

// A start past the end gives 0, where substr would throw; a field cut short is read from the
// digits left.
std::uint32_t HexField(std::string_view text, std::size_t at, std::size_t digits) {
    if (at >= text.size()) return 0;
    return protocol::ReadHex(text.substr(at, digits), protocol::HexRule::NonHexCountsZero);
}

}  // namespace

std::uint8_t RecordKindOf(const std::vector<std::string>& lines) {
    std::uint8_t kind = kNotLoadable;
    for (const std::string& line : lines) {
        if (line.size() < 2 || line[0] != 'S') continue;
        if (line[1] == '1') {
            if (kind == kRecordsAsS2) return kNotLoadable;
            kind = kRecordsAsS1;
        } else if (line[1] == '2') {
            if (line.size() < 6 || line.compare(4, 2, "01") != 0) return kNotLoadable;
            // After S1 lines the kind stays 1, and MakeRecordTelegram then passes over these S2
            // lines.
            if (kind != kRecordsAsS1) kind = kRecordsAsS2;
        }
    }
    return kind;
}

std::optional<RecordTelegram> MakeRecordTelegram(std::string_view record, std::uint8_t kind) {
    if (record.size() < 2 || record[0] != 'S') return std::nullopt;
    std::size_t width = 0;
    if (record[1] == '1') width = 4;
    else if (record[1] == '2' && kind == kRecordsAsS2) width = 6;
    else return std::nullopt;
    const std::size_t count = HexField(record, 2, 2);
    // Address, data and the checksum pair must all be on the line.
    if (count < width / 2 + 1 || record.size() < 4 + 2 * count) return std::nullopt;
    // For "S1052000ABCD" and its checksum, count 5 less two address bytes and the checksum leaves
    // 2 data bytes, and the telegram is "A22000ABCD".
    RecordTelegram telegram;
    telegram.address = static_cast<std::uint16_t>(HexField(record, 4, width));
    telegram.dataLength = static_cast<int>(count - width / 2 - 1);
    // From position w on: the 16-bit address (an S2 record's page byte stays
    // behind) and the data, without the checksum.
    telegram.text = "A2" + std::string(record.substr(width, 2 * count + 2 - width));
    return telegram;
}

int PercentOfRecords(std::size_t passed, std::size_t count) {
    if (count == 0) return 0;
    // Adding half the count rounds to nearest: 2 of 3 gives 201 / 3 = 67.
    return static_cast<int>((passed * 100 + count / 2) / count);
}

void RemoteImage::Reset() { std::fill(bytes_.begin(), bytes_.end(), std::uint8_t{0}); }

void RemoteImage::StoreTelegram(std::string_view telegram) {
    // Six characters are the "A2" and four address digits.
    if (telegram.size() < 6) return;
    StoreHex(HexField(telegram, 2, 4), telegram.substr(6));
}

void RemoteImage::StoreHex(std::uint32_t address, std::string_view pairs) {
    for (std::size_t at = 0; at + 1 < pairs.size() && address < kSize; at += 2, ++address) {
        bytes_[address] = static_cast<std::uint8_t>(HexField(pairs, at, 2));
    }
}

// Covers all 65536 bytes, including those no record filled.
std::uint16_t RemoteImage::Crc() const { return protocol::ImageCrc16(bytes_.data(), bytes_.size()); }

}  // namespace tavo::loader
