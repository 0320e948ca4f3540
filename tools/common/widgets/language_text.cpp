/*
 * Looks up a language text and converts it to a QString.
 */
#include "tools/common/widgets/language_text.h"

#include "platform/qt_text.h"
#include "tools/common/language_table.h"

namespace tavo::tools {

QString LanguageQText(std::string_view key) {
    return platform::ToQt(LookupText(key));
}

}  // namespace tavo::tools
