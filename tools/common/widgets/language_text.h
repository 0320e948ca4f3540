#pragma once
// A language text for a widget: the table holds Windows-1252 bytes, Qt
// wants Unicode.
#include <QString>
#include <string_view>

namespace tavo::tools {

QString LanguageQText(std::string_view key);

}  // namespace tavo::tools
