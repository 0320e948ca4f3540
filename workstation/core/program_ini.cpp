/*
 * Reads the program INI file in two different ways. The start settings come from a flat run of
 * items, in which an item equal to a known header makes the following item its value; the first
 * read and the reload share that routine and differ in their tables. The memory maps are read line
 * by line from their own section, with the file loaded afresh for each lookup, and the block last
 * asked for stays in the object.
 */
#include "workstation/core/program_ini.h"

#include <sys/stat.h>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/blanks.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "protocol/troc.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

std::string WithExe(const std::string& name) {
    // The ending is compared without regard to case and kept as written: "tsend.EXE" stays,
    // "tsend" becomes "tsend.exe", and an empty name becomes ".exe".
    if (name.size() >= 4 && platform::AsciiUpper(name.substr(name.size() - 4)) == ".EXE") return name;
    return name + ".exe";
}

// Field 1 of a memory-map line, trimmed and upper-cased.
std::string LineKind(const std::string& line) { return platform::AsciiUpper(platform::TrimBlanks(protocol::Troc(line, "-", 1))); }

const char kMapSection[] = "[MAPESDEMEMORIA]";

}  // namespace

std::string WindowsDirectory() {
    std::string folder = platform::SystemFolder();
    if (folder.empty()) return {};
    return folder.back() == '/' ? folder : folder + "/";
}

std::string ProgramIniPath() { return WindowsDirectory() + "Tvisual30.INI"; }

// Without a NUL, find gives npos and substr then takes the whole text.
std::string CutAtNul(const std::string& text) { return text.substr(0, text.find('\0')); }

void AddBackslash(std::string& path) {
    std::string trimmed(platform::TrimBlanks(path));
    if (!trimmed.empty() && (trimmed.back() == '/' || trimmed.back() == '\\')) return;
    // For a path of blanks only, npos + 1 wraps to 0, so everything is erased and the result is a
    // single backslash. Leading blanks of other paths stay.
    path.erase(path.find_last_not_of(" \t") + 1);
    path += '\\';
}

std::optional<std::string> ShortPathName(const std::string& longPath) {
    struct stat st {};
    // The native form serves the existence check only; the caller gets back the text it passed in.
    if (::stat(platform::NativePath(longPath).c_str(), &st) != 0) return std::nullopt;
    return longPath;
}

std::vector<std::string> ReadItems(const std::string& text) {
    std::vector<std::string> items;
    for (const std::string& line : platform::SplitLines(text)) {
        std::size_t pos = 0;
        // The body runs before any end test, so an empty line still yields its one empty item, and
        // "a," yields "a" and then an empty item.
        do {
            while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
            std::string item;
            if (pos < line.size() && line[pos] == '"') {
                std::size_t close = line.find('"', pos + 1);
                // A quote that is never closed takes the rest of the line. Blanks inside the
                // quotes are kept, unlike those around an unquoted item.
                item = line.substr(pos + 1, close == std::string::npos ? std::string::npos : close - pos - 1);
                pos = close == std::string::npos ? line.size() : close + 1;
                // Whatever stands between the closing quote and the next comma is dropped: "A,B"
                // x,C with the quotes as shown gives the items A,B and C.
                std::size_t comma = line.find(',', pos);
                pos = comma == std::string::npos ? line.size() : comma + 1;
                items.push_back(item);
                if (comma == std::string::npos) break;
                continue;
            }
            std::size_t comma = line.find(',', pos);
            item = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            item.erase(item.find_last_not_of(" \t") + 1);
            items.push_back(item);
            if (comma == std::string::npos) break;
            pos = comma + 1;
        } while (true);
    }
    return items;
}

namespace {

struct HeaderTarget {
    const char* header;
    std::string* value;
    bool executable;  // ".exe" appended when missing
};

// Reads the file's items; for every header of the table the next item is its
// value. The item last read is never examined: the reading ends at the file's
// end. A value becomes the current item and is itself examined next.
platform::Result ReadSections(const std::string& path, const std::vector<HeaderTarget>& table,
                              const std::function<void(const std::string& header, const std::string& value)>& after) {
    std::string text;
    platform::Result read = platform::ReadWholeFile(path, text, platform::kSettingsFileLimit);
    // On a failed read the function returns before it touches a target, so the caller's earlier
    // values survive.
    if (!read) {
        platform::ShowMessage(MessageLabels::Shared().Text("LblDDCII"));
        return read;
    }
    const std::vector<std::string> items = ReadItems(text);
    // Written as i + 1 < size because size - 1 would wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const std::string header = platform::AsciiUpper(items[i]);
        for (const HeaderTarget& target : table) {
            if (header != target.header) continue;
            // The value is taken even if it looks like a header. With [NOMTSEND], [NOMTCOMP], X in
            // a row, the loader becomes "[NOMTCOMP].exe" and the compiler "X.exe".
            const std::string& value = items[i + 1];
            *target.value = target.executable ? WithExe(value) : value;
            // Called once the target is stored but before later items are handled, so the callback
            // sees a partly filled result.
            if (after) after(header, value);
            break;
        }
    }
    return platform::Result::Ok();
}

}  // namespace

platform::Result ReadProgramIni(const std::string& path, ProgramIni& ini,
                                const std::function<void()>& firstRunDialog) {
    const std::vector<HeaderTarget> table = {
        {"[PATHTSETUPTSENDTCOMP]", &ini.ToolsPath, false}, {"[PATHPROGRAMS]", &ini.ProgramsPath, false},
        {"[NOMTSEND]", &ini.LoaderExe, true},              {"[NOMTCOMP]", &ini.CompilerExe, true},
        {"[NOMTSETUP]", &ini.SetupExe, true},              {"[IDIOMA]", &ini.LanguageFile, false},
    };
    // Only the language header needs a follow-up; the other values are already stored when this is
    // called. The flag is only ever raised here, so a caller that reuses the structure keeps an
    // earlier true.
    return ReadSections(path, table, [&](const std::string& header, const std::string& value) {
        if (header != "[IDIOMA]") return;
        if (!value.empty()) {
            ini.LanguageSet = true;
        } else if (firstRunDialog) {
            // The items were split from text already in memory, so anything the dialog writes to
            // the file is not seen by this pass, and later headers still overwrite their fields.
            firstRunDialog();
        }
    });
}

platform::Result ReloadProgramIni(const std::string& path, ProgramIni& ini) {
    const std::vector<HeaderTarget> table = {
        {"[PATHTSETUPTSENDTCOMP]", &ini.ToolsPath, false},
        {"[PATHPROGRAMS]", &ini.ProgramsPath, false},
        {"[IDIOMA]", &ini.LanguageFile, false},
    };
    return ReadSections(path, table, {});
}

MemoryMapFile::MemoryMapFile(std::string path) : path_(std::move(path)) {}

std::vector<std::string> MemoryMapFile::FileLines() const {
    std::string text;
    if (!platform::ReadWholeFile(path_, text, platform::kSettingsFileLimit)) return {};
    return platform::SplitLines(text);
}

std::vector<std::string> MemoryMapFile::ReadMemoryMaps(const std::string& modelCode) {
    const std::vector<std::string> file = FileLines();
    std::vector<std::string> block;
    std::size_t i = 0;
    bool found = false;
    while (i < file.size() && !found) {
        // The whole line must equal the section name apart from case; a blank after the bracket is
        // enough to miss it.
        if (platform::AsciiUpper(file[i++]) != kMapSection) continue;
        while (i < file.size()) {
            const std::string& line = file[i++];
            if (!line.empty() && line[0] == '[') break;
            // The kind is trimmed and upper-cased, but the model code is compared exactly as Troc
            // returns it.
            if (LineKind(line) == "MODELO" && protocol::Troc(line, "-", 2) == modelCode) {
                block.push_back(line);
                found = true;
                break;
            }
        }
        // Only the first map section is searched for a block, whereas FindMemoryMap goes through
        // every section of that name.
        if (!found) break;  // the section ended without the model
    }
    if (found) {
        // The index already stands just after the MODELO line. An empty line or a new section ends
        // the block; another MODELO line does not, so blocks need an empty line between them.
        for (; i < file.size(); ++i) {
            const std::string& line = file[i];
            if (line.empty() || line[0] == '[') break;
            if (LineKind(line) == "BASEDEDATOS") {
                std::string mode = platform::AsciiUpper(platform::TrimBlanks(protocol::Troc(line, "-", 2)));
                // SI gives 1, EXT gives 2 and any other text 0, in either case of letters.
                databaseMode_ = mode == "SI" ? 1 : mode == "EXT" ? 2 : 0;
            } else {
                block.push_back(line);
            }
        }
    } else {
        block = {"??"};
    }
    // A failed lookup also replaces the kept lines, so they never belong to a model asked for
    // earlier.
    lines_ = block;
    return block;
}

bool MemoryMapFile::FindMemoryMap(const std::string& name) const {
    bool inSection = false;
    bool result = false;
    for (const std::string& line : FileLines()) {
        if (platform::AsciiUpper(line) == kMapSection) {
            inSection = true;
            continue;
        }
        if (!line.empty() && line[0] == '[') inSection = false;
        if (inSection && LineKind(line) == "MODELO" && protocol::Troc(line, "-", 3) == name) result = true;
    }
    return result;
}

}  // namespace tavo::core
