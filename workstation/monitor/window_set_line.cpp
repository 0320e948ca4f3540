/*
 * Converts between one text line of a window set and a WindowSetLine, in both directions. The
 * parser splits the text at "|", checks that the numbers are readable before it fills the numeric
 * members, and gives no value as soon as a check fails. The formatter writes the same 13 fields in
 * the same order with the same prefixes and markers, so a change to a field has to be made on both
 * sides.
 */
#include "workstation/monitor/window_set_line.h"

#include <cstdlib>
#include <vector>

#include "protocol/troc.h"
#include "workstation/monitor/text_case.h"

namespace tavo::monitor {
namespace {

// An optionally signed decimal integer filling the whole text.
std::optional<long> Integer(std::string_view text) {
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    // A sign alone leaves no digits and fails. Nine digits at most, so 999999999 still fits a
    // 32-bit long and strtol cannot overflow.
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    // strtol needs a terminated string, which a view into a longer field does not promise.
    return std::strtol(std::string(text).c_str(), nullptr, 10);
}

std::optional<long> Prefixed(std::string_view field, char prefix) {
    if (field.empty() || field.front() != prefix) return std::nullopt;
    return Integer(field.substr(1));
}

// Anything else, "N" and an empty field included, reads as false.
bool YesField(std::string_view field) { return field == "S" || field == "s"; }

}  // namespace

std::optional<WindowSetLine> ParseWindowSetLine(std::string_view text) {
    const std::vector<std::string> f = SplitFields(text, '|');
    if (f.size() != 13) return std::nullopt;
    WindowSetLine line;
    line.modelCode = f[0];
    line.peripheral = f[1].empty() ? std::string() : f[1].substr(1);
    const auto top = Prefixed(f[2], 'T');
    const auto left = Prefixed(f[3], 'L');
    const auto height = Prefixed(f[4], 'H');
    const auto width = Prefixed(f[5], 'W');
    // A field such as "X-0-15" gives the type "X", first 0 and last 15; parts after the third are
    // ignored.
    const std::vector<std::string> range = SplitFields(f[6], '-');
    if (!top || !left || !height || !width || range.size() < 3) return std::nullopt;
    const auto first = Integer(range[1]);
    const auto last = Integer(range[2]);
    if (!first || !last) return std::nullopt;
    line.top = *top;
    line.left = *left;
    line.height = *height;
    line.width = *width;
    line.registerType = range[0];
    line.first = *first;
    line.last = *last;
    line.polled = YesField(f[7]);
    line.caption = f[8];
    const std::string program = protocol::Troc(f[9], "-", 2);
    // Both markers become an empty name, which the formatter writes as "/" again.
    line.programName = program == "/" || program == protocol::kTrocNo ? std::string() : program;
    line.refreshByClick = protocol::Troc(f[10], "-", 2) == "S";
    line.cardDescriptor = f[11] == "/" ? std::string() : f[11];
    line.auxVisible = YesField(f[12]);
    return line;
}

namespace {

// A "|" in a free text would split the line into more fields than the
// loader reads back; the broken bar keeps the look and leaves the line whole.
std::string FreeText(std::string text) {
    for (char& c : text) {
        if (c == '|') c = '\xA6';
    }
    return text;
}

}  // namespace

std::string FormatWindowSetLine(const WindowSetLine& line) {
    std::string text = line.modelCode;
    text += "|P" + line.peripheral;
    text += "|T" + std::to_string(line.top);
    text += "|L" + std::to_string(line.left);
    text += "|H" + std::to_string(line.height);
    text += "|W" + std::to_string(line.width);
    text += "|" + line.registerType + "-" + std::to_string(line.first) + "-" + std::to_string(line.last);
    text += line.polled ? "|S" : "|N";
    text += "|" + FreeText(line.caption);
    text += "|PRG-";
    text += line.programName.empty() ? std::string("/") : FreeText(line.programName);
    text += line.refreshByClick ? "|E2P-S" : "|E2P-N";
    text += "|" + (line.cardDescriptor.empty() ? std::string("/") : line.cardDescriptor);
    text += line.auxVisible ? "|S" : "|N";
    return text;
}

}  // namespace tavo::monitor
