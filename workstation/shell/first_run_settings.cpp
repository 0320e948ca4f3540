#include "workstation/shell/first_run_settings.h"

#include <sys/stat.h>

#include <vector>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"

namespace tavo::shell {

// The workstation's language files are the ones the installation ships.
const std::array<FirstRunLanguage, 3> kFirstRunLanguages = {{
    {"TAVOvisualSp.LNG", "castella.lng"},
    {"TAVOvisualFr.LNG", "frances.lng"},
    {"TAVOvisualEn.LNG", "english.lng"},
}};

namespace {

bool IsFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The tools read "default.lng"; without their folder there is nothing to
// replace, which is no reason to keep the INI file from being written. The
// tool folder of our installations holds the tools themselves but no common
// language files (each tool reads its own, named in its settings), so a
// language file missing there counts the same.
platform::Result CopyToolsLanguage(const std::string& toolsFolder, const std::string& toolsFile) {
    if (!IsFolder(toolsFolder) || !IsFile(platform::JoinPath(toolsFolder, toolsFile))) {
        for (int i = 0; i < 3; ++i) platform::Beep();
        return platform::Result::Ok();
    }
    std::string bytes;
    platform::Result result = platform::ReadWholeFile(platform::JoinPath(toolsFolder, toolsFile), bytes,
                                                      platform::kDefinitionFileLimit);
    if (result) result = platform::WriteFileAtomic(platform::JoinPath(toolsFolder, "default.lng"), bytes);
    return result;
}

}  // namespace

int LanguageOption(const std::string& languageFile) {
    for (std::size_t i = 0; i < kFirstRunLanguages.size(); ++i) {
        if (languageFile == kFirstRunLanguages[i].workstationFile) return static_cast<int>(i);
    }
    return kNoLanguageOption;
}

std::string WithFinalSeparator(const std::string& folder) {
    if (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) return folder;
    return folder + "/";
}

platform::Result SaveFirstRunSettings(const FirstRunFiles& files, const FirstRunChoice& choice, std::string& languageFile) {
    std::string text;
    const platform::Result read = platform::ReadWholeFile(files.programIni, text, platform::kSettingsFileLimit);
    if (!read) return read;
    // A file written with bare line feeds keeps them; any other gets CR LF.
    const bool bareLineFeeds = text.find('\n') != std::string::npos && text.find("\r\n") == std::string::npos;
    const char* lineEnd = bareLineFeeds ? "\n" : "\r\n";

    std::vector<std::string> lines = platform::SplitLines(text);
    std::string chosen = languageFile;
    std::string previous;  // the line before the first is empty
    for (std::string& line : lines) {
        const std::string header = platform::AsciiUpper(previous);
        previous = line;
        if (header == "[PATHTSETUPTSENDTCOMP]") {
            line = choice.toolsDirectory;
        } else if (header == "[PATHPROGRAMS]") {
            line = choice.programsDirectory;
        } else if (header == "[IDIOMA]") {
            const int option = choice.languageOption;
            if (option >= 0 && option < static_cast<int>(kFirstRunLanguages.size())) {
                const FirstRunLanguage& language = kFirstRunLanguages[static_cast<std::size_t>(option)];
                chosen = language.workstationFile;
                const platform::Result copied = CopyToolsLanguage(files.toolsFolder, language.toolsFile);
                if (!copied) return copied;
            } else {
                chosen = choice.otherLanguageFile;
            }
            line = chosen;
        }
    }

    std::string rewritten;
    for (const std::string& line : lines) rewritten.append(line).append(lineEnd);
    const platform::Result written = platform::WriteFileAtomic(files.programIni, rewritten);
    if (!written) return written;
    languageFile = chosen;
    return platform::Result::Ok();
}

}  // namespace tavo::shell
