#include "tools/compiler/data_file_definer.h"

#include <cstdio>

#include "tools/compiler/ansi_text.h"
#include "tools/compiler/number_readers.h"

namespace tavo::compiler {

namespace {

constexpr std::string_view kFieldLetters = "RIFSDT";
constexpr std::uint32_t kFieldBytes[] = {1, 2, 4, 0, 3, 3};  // S: the string length
constexpr std::int32_t kMaxRecords = 65535;                  // LEN is written in 4 hex digits
constexpr std::uint32_t kMaxRecordSize = 0xFFFF;             // so is the record size

struct Field {
    int type = 0;
    std::int32_t number = 0;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A field item is a decimal number, which may carry a sign ("+2I") and
// blanks before its type letter ("2 I"), then exactly one type letter. A
// negative number is no field; an item without digits is none either.
bool ParseFieldItem(std::string_view item, Field& field) {
    if (item.size() < 2) return false;
    const std::size_t letter = kFieldLetters.find(item.back());
    if (letter == std::string_view::npos) return false;
    const std::string_view number = TrimBlanks(item.substr(0, item.size() - 1));
    std::string_view digits = number;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) digits.remove_prefix(1);
    if (digits.empty()) return false;
    for (char c : digits) {
        if (!IsDigit(c)) return false;
    }
    field.type = static_cast<int>(letter);
    field.number = ReadLeadingDecimal(number);
    return field.number >= 0;
}

// Removes leading blanks from `rest` and takes the item up to the next ",";
// an item beginning with ";" ends the list (item and rest empty).
void TakeCommaField(std::string_view& rest, std::string_view& item) {
    rest = TrimLeadingBlanks(rest);
    if (rest.empty() || rest.front() == ';') {
        item = {};
        rest = {};
        return;
    }
    const std::size_t comma = rest.find(',');
    item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
}

}  // namespace

DataFileDefiner::DataFileDefiner(int support, const std::array<std::int32_t, kDataFieldTypes>& limits)
    : support_(support), limits_(limits) {}

void DataFileDefiner::Define(std::string_view lineText,
                             const std::function<void(const char* key)>& report) {
    std::string_view rest = TrimLeadingBlanks(lineText);
    rest.remove_prefix(std::min<std::size_t>(4, rest.size()));
    std::string_view item;
    TakeCommaField(rest, item);
    if (item.empty() || !IsDigit(item.front())) return report("EDIT.Error13.");
    const std::int32_t fileNumber = ReadLeadingDecimal(item);
    if (fileNumber >= kDataFiles || defined_[fileNumber]) return report("EDIT.Error13.");
    defined_[fileNumber] = true;

    std::vector<Field> fields;
    std::uint32_t recordSize = 0;
    std::int32_t records = 0;
    bool lenGiven = false;
    bool lenReported = false;
    int type = 1;
    while (!rest.empty()) {
        TakeCommaField(rest, item);
        if (item.empty()) continue;
        const std::string upper = ToUpperAnsi(item);
        const std::string_view word = upper;
        if (word.starts_with("LEN")) {
            const std::size_t equals = word.find('=');
            const std::string_view value =
                equals == std::string_view::npos ? std::string_view() : TrimLeadingBlanks(word.substr(equals + 1));
            const std::int32_t count = ReadLeadingDecimal(value);
            // Only 1 to 65535 records fit the record's four hex digits.
            if (value.empty() || count < 1 || count > kMaxRecords) {
                report("EDIT.Error15.");
                lenReported = true;
            } else {
                records = count;
                lenGiven = true;
            }
        } else if (word.starts_with("TYPE=")) {
            const std::string_view value = TrimLeadingBlanks(word.substr(5));
            if (!value.empty() && value.front() == 'C') {
                type = 2;
            } else if (!value.empty() && value.front() == 'L') {
                type = 1;
            } else {
                report("EDIT.Error16.");
            }
        } else {
            Field field;
            if (!ParseFieldItem(word, field)) {
                report("EDIT.Error14.");
                continue;
            }
            const std::int32_t limit = limits_[field.type];
            if (field.number >= limit) {
                report("EDIT.Error14.");
                field.number = limit;
            }
            fields.push_back(field);
            const std::uint32_t bytes = field.type == 3 ? static_cast<std::uint32_t>(std::max(field.number, 0))
                                                        : kFieldBytes[field.type];
            recordSize += bytes;
            if (fields.size() >= kMaxFieldRecords) return report("EDIT.Error18.");
        }
    }
    if (fields.empty()) return report("EDIT.Error14.");
    if (!lenGiven) {
        if (!lenReported) report("EDIT.Error15.");
        return;
    }
    const std::uint64_t area = support_ == 2 ? 131072 : 65536;
    const std::uint64_t size = std::uint64_t{recordSize} * static_cast<std::uint64_t>(records);
    // A record wider than four hex digits cannot be described either, and a
    // file, even one of no bytes, cannot start where the area ends: its
    // offset would need a digit more than the record holds.
    if (recordSize > kMaxRecordSize || dataOffset_ >= area || dataOffset_ + size > area) {
        return report("EDIT.Error17.");
    }
    if (fieldRecords_.size() + fields.size() >= kMaxFieldRecords) return report("EDIT.Error18.");

    char text[40];
    std::snprintf(text, sizeof text, support_ == 2 ? "%02i%08X%04X%04X%02X%02X%02X" : "%02i%04X%04X%04X%02X%02X%02X",
                  static_cast<int>(fileNumber), static_cast<unsigned>(dataOffset_), static_cast<unsigned>(recordSize),
                  static_cast<unsigned>(records), static_cast<unsigned>(type), static_cast<unsigned>(fields.size()),
                  static_cast<unsigned>(fieldRecords_.size()));
    fileRecords_[fileNumber] = text;
    for (const Field& field : fields) {
        std::snprintf(text, sizeof text, "%04X%02X", static_cast<unsigned>(field.number) & 0xFFFFu,
                      static_cast<unsigned>(field.type));
        fieldRecords_.push_back(text);
    }
    dataOffset_ += static_cast<std::uint32_t>(size);
}

std::vector<std::string> DataFileDefiner::ObjectRecords() const {
    std::vector<std::string> records;
    for (const std::string& record : fileRecords_) {
        if (!record.empty()) records.push_back(record);
    }
    records.insert(records.end(), fieldRecords_.begin(), fieldRecords_.end());
    return records;
}

}  // namespace tavo::compiler
