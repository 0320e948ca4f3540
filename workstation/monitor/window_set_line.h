#pragma once
// One monitoring window of a window set: the 13 "|" fields of a set line.
#include <optional>
#include <string>
#include <string_view>

namespace tavo::monitor {

struct WindowSetLine {
    std::string modelCode;       // field 1, TModel
    std::string peripheral;      // field 2 without its "P"
    long top = 0, left = 0, height = 0, width = 0;  // fields 3-6, twips
    std::string registerType;    // field 7, part 1
    long first = 0, last = 0;    // field 7, parts 2 and 3
    bool polled = true;          // field 8
    std::string caption;         // field 9
    std::string programName;     // field 10 after "PRG-" ("/" = none)
    bool refreshByClick = false; // field 11 "E2P-S"
    std::string cardDescriptor;  // field 12 ("/" = none)
    bool auxVisible = false;     // field 13
};

// Reads a set line. Nothing when it does not have 13 fields or its geometry
// or register fields are not numbers: such a line is skipped, not guessed at.
std::optional<WindowSetLine> ParseWindowSetLine(std::string_view text);

// Writes a set line as the loader reads it back.
std::string FormatWindowSetLine(const WindowSetLine& line);

}  // namespace tavo::monitor
