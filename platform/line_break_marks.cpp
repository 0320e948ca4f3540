/*
 * Walks the text once and copies it byte by byte; an inserted lineBreak is not scanned again, and
 * a lone backslash at the end stays.
 */
#include "platform/line_break_marks.h"

namespace tavo::platform {

std::string ExpandLineBreakMarks(std::string_view text, std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += lineBreak;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace tavo::platform
