#pragma once
// Qt's own texts (file and print dialogs, standard buttons, the context
// menus of text boxes) in the language of the program's language file, so a
// Spanish or French program does not show English dialogs.
#include <string>

namespace tavo::platform {

// The language a language file holds, told by its name: a mark after the
// last '_' ("Tcomp_en.lng": "en"), or the workstation's two letters after
// its name ("TAVOvisualEn.LNG": "en"; "TAVOvisualSp.LNG": "es"); a name
// without either ("Tcomp.lng") holds the system's own language, Spanish.
// Lower case.
std::string LanguageOfFile(const std::string& languageFileName);

// Loads Qt's translations for that language into the running application,
// in place of any loaded before. False when Qt has none installed for it:
// Qt's texts then stay English.
bool InstallQtTranslations(const std::string& languageFileName);

}  // namespace tavo::platform
