/*
 * Walks a program's text line by line and files each EQU declaration in the label table of the
 * section it stands under. A header line only switches the current section; other lines are split
 * into words and, if the second word is EQU, added to that section. The section number therefore
 * carries over from line to line until a header changes it. Reading from a path ends in the same
 * scan.
 */
#include "workstation/shell/declaration_scanner.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "workstation/shell/leading_value.h"

namespace tavo::shell {
namespace {

// kNoSection and kNotMonitored are negative so that the single test section < 0 skips lines before
// the first header and lines under an unmonitored one. kUnchanged is only a header's answer and
// never becomes the current section.
constexpr int kNoSection = -1;
constexpr int kNotMonitored = -2;
constexpr int kUnchanged = -3;

struct Header {
    const char* start;
    int section;
};

// Tested in this order; the first whose characters start the line wins.
constexpr Header kHeaders[] = {
    {";[TAVO", kUnchanged},          {";[PERIP_", kUnchanged},    {";[REG_RELAYS", 0}, {";[REG_INTEGERS", 1},
    {";[REG_FLOATS", 4},             {";[IN_DIGITAL", 5},         {";[OUT_DIGITAL", 6}, {";[TIM", 2},
    {";[CNT", 3},                    {";[NOP", kNotMonitored},
};

std::optional<int> HeaderSection(std::string_view line) {
    // Only the line is raised to capitals, so the starts in kHeaders must be written in capitals.
    // ";[tim1]" matches ";[TIM" and gives 2.
    const std::string upper = platform::AsciiUpper(line);
    for (const Header& h : kHeaders) {
        if (std::string_view(upper).substr(0, std::char_traits<char>::length(h.start)) == h.start) return h.section;
    }
    return std::nullopt;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The blank-separated words of a line up to its comment.
std::vector<std::string_view> Words(std::string_view line) {
    // Without a ";" find gives npos and the whole line stays. The words are views into the
    // caller's line, which must outlive them.
    line = line.substr(0, line.find(';'));
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i])) ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsBlank(line[i])) ++i;
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

}  // namespace

std::string TreuTabs(const std::string& cadena) {
    std::string out;
    out.reserve(cadena.size());
    for (char c : cadena) {
        if (!IsBlank(c)) out += c;
    }
    return out;
}

ScanReport ScanDeclarations(const std::string& programText, EtiquetasPRG& tables) {
    ScanReport report;
    tables.Reset(1);
    int section = kNoSection;
    const std::vector<std::string> lines = platform::SplitLines(programText);
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string& line = lines[n];
        if (const std::optional<int> header = HeaderSection(line)) {
            if (*header != kUnchanged) section = *header;
            continue;
        }
        if (section < 0) continue;
        // "name EQU value": a name that merely contains the letters of EQU
        // stays whole, and a comment (a whole commented line included) is no
        // part of any declaration.
        const std::vector<std::string_view> words = Words(line);
        if (words.size() < 3 || !platform::EqualsIgnoreAsciiCase(words[1], "EQU")) continue;
        // Cut to eight characters: "TEMPERATURA" is kept as "TEMPERAT".
        const std::string name(words[0].substr(0, kLabelNameLimit));
        const std::string raw(words[2]);
        // A section that is not numeric keeps the value as written, with 0 as its number and no
        // range check.
        if (!tables.Section(static_cast<std::size_t>(section)).numeric) {
            tables.Add(static_cast<std::size_t>(section), name, 0, raw);
            continue;
        }
        const double value = std::nearbyint(LeadingValue(raw));  // halves to the even neighbour
        // Checked before the cast, because converting a double outside the target's range is
        // undefined. 40000 is reported and skipped; 32767 is kept.
        if (value < INT16_MIN || value > INT16_MAX) {
            report.outOfRange.push_back({n + 1, raw});
            continue;
        }
        tables.Add(static_cast<std::size_t>(section), name, static_cast<std::int16_t>(value), {});
    }
    return report;
}

ScanReport LlegeixEtiquetesPRG(const std::string& path, EtiquetasPRG& tables) {
    std::string text;
    const platform::Result read = platform::ReadWholeFile(path, text, platform::kSourceFileLimit);
    if (!read) {
        // Emptied for a missing file too, so that labels of an earlier program do not remain.
        tables.Reset(1);
        ScanReport report;
        // A program not written yet has nothing to scan.
        if (read.errorNumber != ENOENT && read.errorNumber != ENOTDIR) report.read = read;
        return report;
    }
    return ScanDeclarations(text, tables);
}

}  // namespace tavo::shell
