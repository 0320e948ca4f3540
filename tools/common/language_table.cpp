#include "tools/common/language_table.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/line_break_marks.h"
#include "platform/message_box.h"

namespace tavo::tools {

namespace {

constexpr std::string_view kArrow = "->";
constexpr const char* kLanguageFileMissing =
    "Error de configuraci\xF3n\nFichero de idioma no encontrado";
// No language is loaded yet to say this in, so it is said as the missing
// file is.
constexpr const char* kLanguageFileTooBig =
    "Error de configuraci\xF3n\nFichero de idioma demasiado grande:\n";

// Every line of the loaded file, in file order; lines without an arrow are
// kept too, they simply never match.
std::vector<std::string>& LanguageTable() {
    static std::vector<std::string> table;
    return table;
}

// Where the file is looked for, in order: the program's folder, the current
// folder, then each folder of PATH.
std::vector<std::string> CandidatePaths(const std::string& fileName) {
    std::vector<std::string> paths;
    paths.push_back(platform::JoinPath(platform::ProgramFolder(), fileName));
    paths.push_back(fileName);
    if (const char* searchPath = std::getenv("PATH")) {
        std::string_view rest(searchPath);
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view folder = rest.substr(0, colon);
            // An empty entry means the current folder, already tried.
            if (!folder.empty()) {
                paths.push_back(platform::JoinPath(std::string(folder), fileName));
            }
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    return paths;
}

// Reads `path` whole into the table; on failure the table is left as it was.
platform::Result ReadLanguageFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return platform::Result::Fail("Cannot read", ENOENT, path);
    std::string bytes;
    if (platform::Result read = platform::ReadWholeFile(path, bytes, platform::kDefinitionFileLimit); !read) {
        return read;
    }
    // Read whole before the table changes, so a file that fails half-way
    // never leaves a table with half its texts.
    LanguageTable() = platform::SplitLines(bytes);
    return platform::Result::Ok();
}

}  // namespace

bool LoadLanguageFile(const std::string& fileName) {
    for (const std::string& path : CandidatePaths(fileName)) {
        const platform::Result read = ReadLanguageFile(path);
        if (read) return true;
        // The first file found is the tool's language file: one too large to
        // be one is a fault to mend, not a reason to take another from PATH.
        if (read.errorNumber == EFBIG) {
            std::error_code error;
            const std::string shown = std::filesystem::absolute(path, error).lexically_normal().string();
            platform::ShowMessage(kLanguageFileTooBig + platform::FileNameText(shown), {}, platform::MsgButtons::Ok,
                                  platform::MsgIcon::Exclamation);
            return false;
        }
    }
    platform::ShowMessage(kLanguageFileMissing, {}, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    return false;
}

bool LoadLanguageFileFromPath(const std::string& path) { return static_cast<bool>(ReadLanguageFile(path)); }

bool FreeLanguageFile() {
    LanguageTable().clear();
    LanguageTable().shrink_to_fit();
    return true;
}

std::string LookupText(std::string_view key) {
    for (const std::string& line : LanguageTable()) {
        const std::size_t arrow = line.find(kArrow);
        if (arrow == std::string::npos) continue;
        if (std::string_view(line).substr(0, arrow) == key) {
            return platform::ExpandLineBreakMarks(std::string_view(line).substr(arrow + kArrow.size()), "\n");
        }
    }
    return {};
}

}  // namespace tavo::tools
