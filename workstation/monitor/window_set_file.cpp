/*
 * Finds, replaces and removes bracketed sections of the set file, working on its lines in memory.
 * FindHeader and NextSection give a section's bounds, from which WithSet and WithoutSet build a
 * new list and leave their input unchanged. ChangeSetFile connects such an edit to the disk by
 * reading, changing and writing under one lock. Loading stops at a blank line or a lone semicolon,
 * while editing reaches to the next section.
 */
#include "workstation/monitor/window_set_file.h"

#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/file_lock.h"
#include "platform/folders.h"

namespace tavo::monitor {
namespace {

bool StartsSection(const std::string& line) { return !line.empty() && line.front() == '['; }

bool EndsSetForLoader(const std::string& line) {
    // An empty line and one of only spaces or tabs both give npos here, so both count as blank.
    return StartsSection(line) || line.find_first_not_of(" \t") == std::string::npos || line == ";";
}

// Index of the set's header, or lines.size().
std::size_t FindHeader(const std::vector<std::string>& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // With duplicate headers the first one wins, so loading, saving and deleting all act on
        // the same section.
        if (IsSetHeader(lines[i], name)) return i;
    }
    return lines.size();
}

// First index after `header` that begins a section, or lines.size().
std::size_t NextSection(const std::vector<std::string>& lines, std::size_t header) {
    std::size_t i = header + 1;
    while (i < lines.size() && !StartsSection(lines[i])) ++i;
    return i;
}

}  // namespace

std::string WindowSetFilePath() { return platform::JoinPath(platform::SystemFolder(), "TvisualDef.INI"); }

bool IsSetHeader(std::string_view line, std::string_view name) {
    // The size test comes first because front and back need a line that is not empty. It also
    // makes the match exact: a space after the closing bracket is enough to fail it.
    return line.size() == name.size() + 2 && line.front() == '[' && line.back() == ']' &&
           platform::EqualsIgnoreAsciiCase(line.substr(1, name.size()), name);
}

std::vector<std::string> SetNames(const std::vector<std::string>& lines) {
    std::vector<std::string> names;
    for (const std::string& line : lines) {
        if (StartsSection(line) && line.size() >= 2) names.push_back(line.substr(1, line.size() - 2));
    }
    return names;
}

std::vector<std::string> SetLines(const std::vector<std::string>& lines, std::string_view name, bool& found) {
    std::vector<std::string> set;
    const std::size_t header = FindHeader(lines, name);
    found = header < lines.size();
    // A header followed directly by a blank line gives an empty set with found true, which callers
    // can tell from a missing set.
    for (std::size_t i = header + 1; found && i < lines.size() && !EndsSetForLoader(lines[i]); ++i) {
        set.push_back(lines[i]);
    }
    return set;
}

std::vector<std::string> WithSet(const std::vector<std::string>& lines, std::string_view name,
                                 const std::vector<std::string>& setLines, bool& created) {
    const std::size_t header = FindHeader(lines, name);
    created = header == lines.size();
    std::vector<std::string> out;
    if (created) {
        out = lines;
        out.emplace_back();
        out.emplace_back("[").append(name).append("]");
        out.insert(out.end(), setLines.begin(), setLines.end());
        return out;
    }
    // The whole section is replaced, including lines after a blank one that SetLines would not
    // return.
    const std::size_t next = NextSection(lines, header);
    // The + 1 keeps the header line as it stands in the file, so its letter case survives a save
    // under a different spelling.
    out.assign(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(header) + 1);
    out.insert(out.end(), setLines.begin(), setLines.end());
    out.emplace_back();
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(next), lines.end());
    return out;
}

std::vector<std::string> WithoutSet(const std::vector<std::string>& lines, std::string_view name) {
    const std::size_t header = FindHeader(lines, name);
    if (header == lines.size()) return lines;
    const std::size_t next = NextSection(lines, header);
    std::vector<std::string> out(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(header));
    out.insert(out.end(), lines.begin() + static_cast<std::ptrdiff_t>(next), lines.end());
    return out;
}

platform::Result ReadSetFile(const std::string& path, std::vector<std::string>& lines, bool missingIsEmpty) {
    std::string bytes;
    platform::Result read = platform::ReadWholeFile(path, bytes, platform::kSettingsFileLimit);
    if (!read) {
        // Lines from an earlier use of the vector must not pass for file content. Only ENOENT can
        // become an empty file; any other read error stays a failure, so a save cannot replace a
        // file it was unable to read.
        lines.clear();
        if (read.errorNumber == ENOENT) {
            if (missingIsEmpty) return platform::Result::Ok();
            // The number the workstation has always shown for a missing file.
            read.errorNumber = 53;
        }
        return read;
    }
    lines = platform::SplitLines(bytes);
    return platform::Result::Ok();
}

platform::Result WriteSetFile(const std::string& path, const std::vector<std::string>& lines, SetFileEnd end) {
    std::size_t count = lines.size();
    // Trailing empty lines are folded into the one that closes the file, so
    // that saving a set again and again does not grow the file.
    if (end == SetFileEnd::ClosingEmptyLine) {
        while (count > 0 && lines[count - 1].empty()) --count;
    }
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i) bytes += lines[i] + "\r\n";
    // The lines "[A]", "x", "", "" were cut to the first two above and get one empty line back
    // here. An empty list is written as a single line break.
    if (end == SetFileEnd::ClosingEmptyLine) bytes += "\r\n";
    return platform::WriteFileAtomic(path, bytes);
}

platform::Result ChangeSetFile(const std::string& path, bool missingIsEmpty, SetFileEnd end,
                               const std::function<std::vector<std::string>(const std::vector<std::string>&)>& change) {
    // The lock has to span both the read and the write; released in between, a set saved by
    // another workstation would be overwritten with the older lines.
    return platform::WithFileLocked(path, [&]() {
        std::vector<std::string> lines;
        if (platform::Result read = ReadSetFile(path, lines, missingIsEmpty); !read) return read;
        return WriteSetFile(path, change(lines), end);
    });
}

}  // namespace tavo::monitor
