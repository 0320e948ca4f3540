#include "tools/common/widgets/language_text.h"

#include "platform/qt_text.h"
#include "tools/common/language_table.h"

namespace tavo::tools {

QString LanguageQText(std::string_view key) {
    return platform::ToQt(LookupText(key));
}

QString LanguagePrompt(std::string_view key, const char* fallback) {
    const QString text = LanguageQText(key);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

QString LanguagePrompt(std::string_view key, const char* fallback, double low, double high) {
    return LanguagePrompt(key, fallback).arg(low).arg(high);
}

}  // namespace tavo::tools
