/*
 * Keeps a profile file in memory as its raw lines, grouped under section headers, so that
 * comments, odd lines and order survive a change. Parse splits the text into a preamble and
 * sections, and Serialize writes them back; keys and values are picked out of the lines at each
 * lookup and are not stored separately. Lookups and edits go through FindSection, which settles on
 * the first section of a name. The profile functions at the end build a fresh document per call,
 * and the writing one holds a file lock from load to save.
 */
#include "platform/ini_file.h"

#include "platform/ascii_case.h"
#include "platform/blanks.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <set>

#include "platform/atomic_file.h"
#include "platform/file_lock.h"

namespace tavo::platform {
namespace {

// Blanks around either name are ignored, so a caller's " Port " finds the key "port".
bool SameName(std::string_view a, std::string_view b) {
    a = TrimBlanks(a);
    b = TrimBlanks(b);
    return EqualsIgnoreAsciiCase(a, b);
}

// Orders names by their uppercase ASCII form, so a set with this order takes "Port" and "PORT" as
// one entry.
struct FoldedLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return AsciiUpper(x) < AsciiUpper(y); });
    }
};

// The section name of a header line ("[name]", blanks allowed around), or
// nothing when the line is no header. A header without its ']' runs to the
// end of the line.
std::optional<std::string> HeaderName(std::string_view line) {
    line = TrimBlanks(line);
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    // Without a ']' find gives npos and substr takes the rest of the line. Text after the ']' is
    // ignored: "[ Main ] x" gives "Main".
    return std::string(TrimBlanks(line.substr(0, line.find(']'))));
}

// The key of a "key=value" line; comments and lines without '=' have none.
std::optional<std::string_view> KeyOf(std::string_view line) {
    const auto trimmed = TrimBlanks(line);
    // Tested before the '=' so that a commented-out ";Port=5" does not count as a key.
    if (!trimmed.empty() && trimmed.front() == ';') return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The result points into the line, so it is valid just as long as the line is unchanged. A
    // line "=5" has an empty key, which is not the same as no key.
    return TrimBlanks(line.substr(0, equals));
}

// Expects a line in which KeyOf found a key. The split is at the first '=', so "a=b=c" gives
// "b=c".
std::string ValueOf(std::string_view line) {
    auto value = TrimBlanks(line.substr(line.find('=') + 1));
    // Trimming came first, so blanks inside the quotes are kept. The length test leaves a lone
    // quote as it is.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value);
}

bool IsBlankLine(std::string_view line) { return TrimBlanks(line).empty(); }

// A line break inside a name or value would start a new line in the file.
std::string OneLine(std::string text) {
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    return text;
}

// Where new lines of a section go: after its last non-blank line, so the
// blank lines that separate it from the next section stay at its end.
std::size_t EndOfContent(const std::vector<std::string>& lines) {
    std::size_t end = lines.size();
    while (end > 0 && IsBlankLine(lines[end - 1])) --end;
    // Gives 0 when the section has no lines or just blank ones.
    return end;
}

}  // namespace

std::optional<long long> LeadingDecimal(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    // Accumulated as a negative number, whose range reaches LLONG_MIN.
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        const int digit = c - '0';
        // Tests before multiplying, as signed overflow is undefined. At -922337203685477580 a
        // digit 8 still fits and gives exactly LLONG_MIN, while a 9 clamps; once clamped, further
        // digits leave the value there.
        if (value < (LLONG_MIN + digit) / 10) {
            value = LLONG_MIN;
        } else {
            value = value * 10 - digit;
        }
    }
    if (negative) return value;
    // LLONG_MIN has no positive counterpart, so 9223372036854775808 without a minus sign becomes
    // LLONG_MAX.
    return value == LLONG_MIN ? LLONG_MAX : -value;
}

IniFile::IniFile(std::string path) : path_(std::move(path)) {}

Result IniFile::Load() {
    std::string text;
    const Result read = ReadWholeFile(path_, text, kSettingsFileLimit);
    if (!read) {
        // Other read failures return before Parse, so the document keeps what it held.
        if (read.errorNumber != ENOENT) return read;
        text.clear();
    }
    Parse(text);
    return Result::Ok();
}

// Covers the write alone. To keep changes made by other programs, the lock must be held from
// before Load, as WriteProfileString does.
Result IniFile::Save() const { return WriteFileAtomic(path_, Serialize()); }

void IniFile::Parse(const std::string& text) {
    preamble_.clear();
    sections_.clear();
    for (auto& line : SplitLines(text)) {
        if (auto name = HeaderName(line)) {
            sections_.push_back(Section{std::move(*name), std::move(line), {}});
        } else if (sections_.empty()) {
            preamble_.push_back(std::move(line));
        } else {
            sections_.back().lines.push_back(std::move(line));
        }
    }
}

// Ends each line with CR LF, the last one included, so a file read with bare LF is changed to CR
// LF throughout when saved.
std::string IniFile::Serialize() const {
    std::string text;
    auto put = [&text](const std::string& line) {
        text += line;
        text += "\r\n";
    };
    std::for_each(preamble_.begin(), preamble_.end(), put);
    for (const auto& section : sections_) {
        put(section.header);
        std::for_each(section.lines.begin(), section.lines.end(), put);
    }
    return text;
}

IniFile::Section* IniFile::FindSection(const std::string& name) {
    // Casting const away is sound here because this overload runs on a document that is not const.
    return const_cast<Section*>(std::as_const(*this).FindSection(name));
}

const IniFile::Section* IniFile::FindSection(const std::string& name) const {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&name](const Section& s) { return SameName(s.name, name); });
    return it == sections_.end() ? nullptr : &*it;
}

// The returned reference points into sections_, so it must not be used after another section is
// added or removed.
IniFile::Section& IniFile::SectionForWriting(const std::string& name) {
    if (Section* existing = FindSection(name)) return *existing;
    // A blank line before a new section keeps the file readable by eye.
    auto& lastLines = sections_.empty() ? preamble_ : sections_.back().lines;
    // Must come before the push_back below, which may move the sections and leave lastLines
    // dangling.
    if (!lastLines.empty() && !IsBlankLine(lastLines.back())) lastLines.emplace_back();
    const std::string oneLine = OneLine(name);
    sections_.push_back(Section{oneLine, "[" + oneLine + "]", {}});
    return sections_.back();
}

std::optional<std::string> IniFile::Find(const std::string& section, const std::string& key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return std::nullopt;
    for (const auto& line : s->lines) {
        const auto k = KeyOf(line);
        // A key with nothing after the '=' is found with an empty value, so GetString returns the
        // empty text and not the default.
        if (k && SameName(*k, key)) return ValueOf(line);
    }
    return std::nullopt;
}

std::string IniFile::GetString(const std::string& section, const std::string& key, const std::string& def) const {
    return Find(section, key).value_or(def);
}

int IniFile::GetInt(const std::string& section, const std::string& key, int def) const {
    const auto value = Find(section, key);
    const auto number = value ? LeadingDecimal(*value) : std::nullopt;
    // Covers a missing key as well as a value that does not start with a number, such as "on" or
    // an empty one.
    if (!number) return def;
    // Out of range values stop at the limits of int: 3000000000 gives 2147483647.
    return static_cast<int>(std::clamp<long long>(*number, INT_MIN, INT_MAX));
}

void IniFile::SetString(const std::string& section, const std::string& key, const std::string& value) {
    Section& s = SectionForWriting(section);
    const std::string safeValue = OneLine(value);
    for (auto& line : s.lines) {
        const auto k = KeyOf(line);
        if (k && SameName(*k, key)) {
            // Keeps the key's spelling from the file but drops blanks around the '=': "Port = 5"
            // set to 7 becomes "Port=7". The new text is complete before the assignment overwrites
            // the line that k points into.
            line = std::string(*k) + "=" + safeValue;
            return;
        }
    }
    s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(EndOfContent(s.lines)),
                   OneLine(key) + "=" + safeValue);
}

void IniFile::DeleteKey(const std::string& section, const std::string& key) {
    Section* s = FindSection(section);
    if (s == nullptr) return;
    std::erase_if(s->lines, [&key](const std::string& line) {
        const auto k = KeyOf(line);
        return k && SameName(*k, key);
    });
}

void IniFile::DeleteSection(const std::string& section) {
    const auto it = std::find_if(sections_.begin(), sections_.end(),
                                 [&section](const Section& s) { return SameName(s.name, section); });
    // If the name occurs again further down, that later section becomes the one lookups find.
    if (it != sections_.end()) sections_.erase(it);
}

std::vector<std::string> IniFile::Sections() const {
    std::vector<std::string> names;
    std::set<std::string, FoldedLess> seen;
    for (const auto& s : sections_) {
        if (seen.insert(s.name).second) names.push_back(s.name);
    }
    return names;
}

std::vector<std::string> IniFile::SectionLines(const std::string& section) const {
    std::vector<std::string> lines;
    if (const Section* s = FindSection(section)) {
        // Comment lines are kept, as just blank lines are left out.
        std::copy_if(s->lines.begin(), s->lines.end(), std::back_inserter(lines),
                     [](const std::string& line) { return !IsBlankLine(line); });
    }
    return lines;
}

std::vector<std::string> IniFile::Keys(const std::string& section) const {
    std::vector<std::string> keys;
    const Section* s = FindSection(section);
    if (s == nullptr) return keys;
    std::set<std::string, FoldedLess> seen;
    for (const auto& line : s->lines) {
        const auto k = KeyOf(line);
        if (k && seen.insert(std::string(*k)).second) keys.emplace_back(*k);
    }
    return keys;
}

bool IniFile::HasSection(const std::string& section) const { return FindSection(section) != nullptr; }

void IniFile::SetSectionLines(const std::string& section, const std::vector<std::string>& lines) {
    Section& s = SectionForWriting(section);
    // Old comments go along with the old keys. What remains is the run of closing blank lines, and
    // the new lines are inserted in front of it.
    s.lines.erase(s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(EndOfContent(s.lines)));
    std::vector<std::string> replacement;
    std::transform(lines.begin(), lines.end(), std::back_inserter(replacement), OneLine);
    s.lines.insert(s.lines.begin(), replacement.begin(), replacement.end());
}

std::string ReadProfileString(const std::string& path, const std::string& section, const std::string& key,
                              const std::string& def) {
    IniFile ini(path);
    // The result is not checked: after a failed load the new document is still empty, so the
    // caller gets the default.
    ini.Load();
    return ini.GetString(section, key, def);
}

int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int def) {
    IniFile ini(path);
    ini.Load();
    return ini.GetInt(section, key, def);
}

Result WriteProfileString(const std::string& path, const std::string& section, const std::string& key,
                          const std::string& value) {
    // Other programs may write the same file at once; none loses its change.
    return WithFileLocked(path, [&]() {
        IniFile ini(path);
        // Stopping here matters: saving after a failed load would replace the whole file with this
        // one key.
        if (Result loaded = ini.Load(); !loaded) return loaded;
        ini.SetString(section, key, value);
        return ini.Save();
    });
}

}  // namespace tavo::platform
