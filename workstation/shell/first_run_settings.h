#pragma once
// The first-run settings: the folders and the language chosen in the
// first-run dialog, written into the program INI file (each value is the line
// after its header) and, for a known language, the tools' language file
// copied onto "default.lng" in the tools folder. No widgets here: the
// dialog only collects the choice and shows the outcome.
#include <array>
#include <string>

#include "platform/result.h"

namespace tavo::shell {

// A language the dialog offers as an option, in option order.
struct FirstRunLanguage {
    const char* workstationFile;  // the workstation's language file
    const char* toolsFile;        // copied onto "default.lng"
};
extern const std::array<FirstRunLanguage, 3> kFirstRunLanguages;  // Spanish, French, English

inline constexpr int kNoLanguageOption = -1;

// The option that names this language file (compared exactly), or
// kNoLanguageOption.
int LanguageOption(const std::string& languageFile);

// A folder box that lost the focus: a folder that does not end in a
// separator gets one (an empty box becomes the root).
std::string WithFinalSeparator(const std::string& folder);

struct FirstRunChoice {
    std::string toolsDirectory;     // TDirectorioUtilidades
    std::string programsDirectory;  // TDirectorioTrabajo
    int languageOption = kNoLanguageOption;
    std::string otherLanguageFile;  // TIdioma, used without an option
};

// Where the save reads and writes.
struct FirstRunFiles {
    std::string programIni;   // Tvisual30.INI
    std::string toolsFolder;  // holds the tools' language files and "default.lng"
};

// Rewrites the program INI file with the choice, keeping every other line,
// its bytes and its line ends; the new file replaces the old one only once
// it is complete. Each "[IDIOMA]" header followed by a line sets
// `languageFile` (the option's file, else the typed name) and, for an
// option, copies its tools' language file onto "default.lng". A missing
// tools folder beeps and the save goes on; any other failure ends the save
// with the message to show ("description( number)") and leaves the INI
// file as it was.
platform::Result SaveFirstRunSettings(const FirstRunFiles& files, const FirstRunChoice& choice, std::string& languageFile);

}  // namespace tavo::shell
