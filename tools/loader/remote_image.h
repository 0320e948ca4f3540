#pragma once
// What loading a running controller by telegrams works on, apart from the
// line: which records of a file are sent and how (as S1 records, or as S2
// records of page 01 without their page byte), the "A2" telegram of one
// record, and the local copy of the controller's 64 KB program memory whose
// CRC the controller must match before its flash is written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::loader {

// The kinds of record file a controller loads by telegrams.
inline constexpr std::uint8_t kRecordsAsS1 = 1;
inline constexpr std::uint8_t kRecordsAsS2 = 2;  // S2 records of page 01
inline constexpr std::uint8_t kNotLoadable = 255;

// The kind of the file's "S" lines: S1 lines make it kind 1, S2 lines of
// page 01 kind 2 unless S1 lines came first. S2 lines of another page, or
// S1 lines after S2 lines, make it not loadable; other lines do not count.
std::uint8_t RecordKindOf(const std::vector<std::string>& lines);

struct RecordTelegram {
    std::string text;            // "A2", the 16-bit address, the data; no checksum
    std::uint16_t address = 0;   // the record's address cut to 16 bits
    int dataLength = 0;          // data bytes it carries
};

// The telegram for one record line when it is a data record of the file's
// kind: S1 records, and S2 records when the kind is 2. Nothing for any
// other line, or for a line too short for the count it gives.
std::optional<RecordTelegram> MakeRecordTelegram(std::string_view record, std::uint8_t kind);

// The percentage of a file's records already passed, rounded to the nearest
// whole number as the controller's progress was always shown.
int PercentOfRecords(std::size_t passed, std::size_t count);

class RemoteImage {
public:
    static constexpr std::size_t kSize = 65536;

    // All zero: what an erased controller holds.
    void Reset();
    // The data of an "A2" telegram at its address.
    void StoreTelegram(std::string_view telegram);
    // Hex pairs read back from the controller, from `address` on. Bytes that
    // would fall past the end of the memory are dropped.
    void StoreHex(std::uint32_t address, std::string_view pairs);

    std::uint16_t Crc() const;
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_ = std::vector<std::uint8_t>(kSize, 0);
};

}  // namespace tavo::loader
