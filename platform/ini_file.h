#pragma once
// Profile files (the workstation's Tvisual30.INI, TvisualDef.INI, the
// settings files) read and written with the rules of the classic profile
// functions: sections and keys compared without regard to case, keys taken
// literally even with blanks or '*', first match wins, missing file or key
// gives the default. Written with CR LF, read with CR LF or LF; bytes are
// kept as they are (Windows-1252).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavo::platform {

class IniFile {
public:
    // An empty document bound to a path; nothing is read until Load().
    explicit IniFile(std::string path = {});

    // Reads the file. A missing file leaves the document empty and is not an
    // error (the profile functions treat it as all defaults).
    Result Load();
    // Writes the whole document atomically (temporary file, then rename).
    Result Save() const;

    const std::string& Path() const { return path_; }

    // Parses/serialises document text directly (tests, in-memory use).
    void Parse(const std::string& text);
    std::string Serialize() const;

    // The value of the first matching key in the first matching section, or
    // the default. Values are returned as stored after the first '=' with
    // surrounding blanks trimmed; a value in matching double quotes loses them.
    std::string GetString(const std::string& section, const std::string& key,
                          const std::string& def = {}) const;
    // Leading decimal number of the value (like GetPrivateProfileInt), or def.
    int GetInt(const std::string& section, const std::string& key, int def) const;
    std::optional<std::string> Find(const std::string& section, const std::string& key) const;

    // Replaces the first matching key's value, or appends the key to the
    // first matching section (created at the end when absent). Line breaks
    // in the section, key or value become blanks: they would split the line.
    void SetString(const std::string& section, const std::string& key, const std::string& value);
    // Removes every line of the key in the first matching section (a repeated
    // key would otherwise come back); DeleteKey with no match does nothing.
    void DeleteKey(const std::string& section, const std::string& key);
    // Removes the first matching section with all its lines.
    void DeleteSection(const std::string& section);

    // Section names in file order, as written (a repeated name once).
    std::vector<std::string> Sections() const;
    // The lines of a section in file order (each "key=value" or other text),
    // without the header and blank lines; empty when the section is absent.
    std::vector<std::string> SectionLines(const std::string& section) const;
    // Keys of a section in file order, as written (a repeated key once).
    std::vector<std::string> Keys(const std::string& section) const;
    bool HasSection(const std::string& section) const;

    // Replaces the lines of a section (created at the end when absent); the
    // blank lines that close the section stay. Line breaks become blanks.
    void SetSectionLines(const std::string& section, const std::vector<std::string>& lines);

private:
    struct Section {
        std::string name;               // as written
        std::string header;             // the header line as it stands
        std::vector<std::string> lines; // raw lines after the header
    };
    std::string path_;
    std::vector<std::string> preamble_; // lines before the first section
    std::vector<Section> sections_;

    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;
    Section& SectionForWriting(const std::string& name);
};

// The leading decimal number of a text (blanks, then an optional sign and
// digits; clamped to the range of long long), or nothing when it has none.
std::optional<long long> LeadingDecimal(std::string_view text);

// Convenience wrappers in the manner of the profile functions: each reads
// the file anew. Write does a read-modify-atomic-write.
std::string ReadProfileString(const std::string& path, const std::string& section,
                              const std::string& key, const std::string& def = {});
int ReadProfileInt(const std::string& path, const std::string& section, const std::string& key, int def);
Result WriteProfileString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value);

}  // namespace tavo::platform
