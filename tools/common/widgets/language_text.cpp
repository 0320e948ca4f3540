#include "tools/common/widgets/language_text.h"

#include "platform/cp1252.h"
#include "tools/common/language_table.h"

namespace tavo::tools {

QString LanguageQText(std::string_view key) {
    return QString::fromStdString(platform::Cp1252ToUtf8(LookupText(key)));
}

}  // namespace tavo::tools
