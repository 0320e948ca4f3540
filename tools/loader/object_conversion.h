#pragma once
// Turns the lines of an object file into the S-records a controller's boot
// loader takes, with the model's address map and the controller's own
// vector table. Every record comes out whole: its type chosen by its own
// address, its count from the bytes written, its checksum computed.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/loader/target_table.h"

namespace tavo::loader {

enum class ObjectLineKind { Program, Text, DataFile, DataField, Address, Skipped, None };

// A line's kind by its length alone, compared with the model's lengths in
// the order program, text, data file, data field, address line; a length of
// 0 never matches. A line of the address line's length without its "*" is
// skipped.
ObjectLineKind ClassifyObjectLine(std::string_view line, const TargetEntry& entry);

// Whether the first line of an object file names its model.
bool IsObjectHeader(std::string_view line);

// The 8 characters of the name record: the record file's name without its
// folder, up to its first ".", cut to 8 and padded with blanks.
std::string RecordProgramName(std::string_view recordFilePath);

struct ConversionFailure {
    std::size_t lineIndex = 0;  // 0-based index into the object lines
};

// The records of a converted object file: S0, one record per program, text,
// data-file and data-field line from `firstLine` on, the name record and
// S9. `vectorTable` holds 100 vectors of LonVector digits. A line of no
// kind, or one whose digits, slot or address cannot make a sound record
// (one longer than its count can say included), gives the failure with its
// index.
struct ConversionResult {
    std::vector<std::string> records;
    std::optional<ConversionFailure> failure;
};
ConversionResult ConvertObjectLines(const std::vector<std::string>& lines, std::size_t firstLine,
                                    const TargetEntry& entry, std::string_view vectorTable,
                                    std::string_view programName);

}  // namespace tavo::loader
