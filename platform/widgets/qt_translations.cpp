/*
 * Turns the name of a language file into a two-letter code and swaps the application's Qt
 * translator to match. InstallQtTranslations drops the previous translator before it loads the
 * next, so after a failed load none is installed. The pointer to the current one is a
 * function-local static used without a lock, so calls must not overlap.
 */
#include "platform/widgets/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace tavo::platform {

namespace {

constexpr char kOwnLanguage[] = "es";

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

constexpr char kWorkstationStem[] = "TAVOvisual";

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        if (i >= text.size() || Lower(text[i]) != Lower(prefix[i])) return false;
    }
    return true;
}

// Returned by reference so that InstallQtTranslations can both clear and replace the stored
// pointer; null means nothing is installed.
QTranslator*& Installed() {
    static QTranslator* translator = nullptr;
    return translator;
}

}  // namespace

std::string LanguageOfFile(const std::string& languageFileName) {
    // Without a slash, find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // name.
    std::string name = languageFileName.substr(languageFileName.find_last_of("/\\") + 1);
    if (const std::size_t dot = name.rfind('.'); dot != std::string::npos) name.erase(dot);
    std::string code;
    if (const std::size_t mark = name.rfind('_'); mark != std::string::npos) {
        code = name.substr(mark + 1);
    } else if (StartsWithNoCase(name, kWorkstationStem)) {
        // The workstation's own files carry their mark without a '_'
        // ("TAVOvisualEn.LNG"), and call Spanish "Sp".
        code = name.substr(sizeof kWorkstationStem - 1);
    }
    // "Tcomp_old.lng" gives "old", which is three letters, so it counts as unmarked and yields
    // "es".
    if (code.size() != 2 || !IsLetter(code[0]) || !IsLetter(code[1])) return kOwnLanguage;
    std::string language{Lower(code[0]), Lower(code[1])};
    return language == "sp" ? kOwnLanguage : language;
}

bool InstallQtTranslations(const std::string& languageFileName) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return false;
    QTranslator*& installed = Installed();
    if (installed != nullptr) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    auto translator = new QTranslator(app);
    const QString language = QString::fromStdString(LanguageOfFile(languageFileName));
    if (!translator->load("qtbase_" + language, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}

}  // namespace tavo::platform
