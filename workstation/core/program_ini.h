#pragma once
// The program INI file Tvisual30.INI in the system folder: the folders and
// tool names read at start, and the memory map of every controller model.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::core {

struct ProgramIni {
    std::string ToolsPath;
    std::string ProgramsPath;
    std::string LoaderExe;
    std::string CompilerExe;
    std::string SetupExe;
    std::string LanguageFile;
    bool LanguageSet = false;
};

// The system folder with a trailing "/", or empty when it is unknown.
std::string WindowsDirectory();
// Full path of the program INI file.
std::string ProgramIniPath();

// The text up to its first NUL character.
std::string CutAtNul(const std::string& text);
// Appends "\" to a path (trailing blanks dropped first) unless, trimmed, it
// already ends in "/" or "\".
void AddBackslash(std::string& path);
// This platform has no short path forms: an existing path is its own short
// form; a missing one has none.
std::optional<std::string> ShortPathName(const std::string& longPath);

// The file's items as the sequential item input reads them: a comma or a
// line end ends an item, leading blanks are skipped, an item in double
// quotes loses them and may hold commas; an empty line is one empty item.
std::vector<std::string> ReadItems(const std::string& text);

// Reads the INI file at `path` into `ini`. An empty "[IDIOMA]" value calls
// `firstRunDialog` at once (the reading then goes on) and leaves
// LanguageSet clear. A missing or unreadable file shows the LblDDCII message;
// whatever was read stays.
platform::Result ReadProgramIni(const std::string& path, ProgramIni& ini,
                                const std::function<void()>& firstRunDialog);

// Reads the folders and the language file name again; LanguageSet and the
// tool names stay as they are.
platform::Result ReloadProgramIni(const std::string& path, ProgramIni& ini);

// The memory maps of the program INI file.
class MemoryMapFile {
public:
    explicit MemoryMapFile(std::string path);

    // The model's block: its "MODELO" line, then its other lines without
    // the "BASEDEDATOS" line; the single element "??" when the model has no
    // block. A "BASEDEDATOS" line sets DatabaseMode.
    std::vector<std::string> ReadMemoryMaps(const std::string& modelCode);
    // Whether some "MODELO" line has the name as its field 3.
    bool FindMemoryMap(const std::string& name) const;

    const std::vector<std::string>& MemoryMapLines() const { return lines_; }
    int DatabaseMode() const { return databaseMode_; }

private:
    std::vector<std::string> FileLines() const;

    std::string path_;
    std::vector<std::string> lines_{"??"};
    int databaseMode_ = 0;
};

}  // namespace tavo::core
