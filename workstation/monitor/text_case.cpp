/*
 * Upper-cases, trims and splits plain text, returning new strings that do not depend on the view
 * passed in.
 */
#include "workstation/monitor/text_case.h"

#include "platform/ascii_case.h"

namespace tavo::monitor {

std::string Upper(std::string_view text) { return platform::AsciiUpper(text); }

std::string Trim(std::string_view text) {
    // Only the space character counts, so tabs stay. Text of blanks alone must return early, as
    // substr throws for a start of npos.
    const auto begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    return std::string(text.substr(begin, text.find_last_not_of(' ') - begin + 1));
}


std::vector<std::string> SplitFields(std::string_view text, char separator) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        // "A;;B" split at ';' gives "A", "" and "B"; empty text gives one empty field.
        const std::size_t next = text.find(separator, start);
        fields.emplace_back(text.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start));
        if (next == std::string_view::npos) return fields;
        start = next + 1;
    }
}

}  // namespace tavo::monitor
