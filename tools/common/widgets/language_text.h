#pragma once
// A language text for a widget: the table holds Windows-1252 bytes, Qt
// wants Unicode.
#include <QString>
#include <string_view>

namespace tavo::tools {

QString LanguageQText(std::string_view key);

// A prompt of the number checks in the user's language: the text of `key`,
// or `fallback` (UTF-8) when the language file has none, so a file from
// before the key still says something. The bounded form fills "%1" and "%2"
// with the bounds ("0.25", "10").
QString LanguagePrompt(std::string_view key, const char* fallback);
QString LanguagePrompt(std::string_view key, const char* fallback, double low, double high);

}  // namespace tavo::tools
