#include "tools/compiler/line_splitter.h"

namespace tavo::compiler {

namespace {

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

void SkipSeparators(std::string_view& rest) {
    std::size_t i = 0;
    while (i < rest.size() && IsSeparator(rest[i])) ++i;
    rest.remove_prefix(i);
}

// Takes the next field off the front of `rest`. False (field and rest
// empty) when the field opens a quote that is never closed.
bool TakeField(std::string_view& rest, std::string_view& field) {
    field = {};
    if (rest.empty()) return true;
    const char first = rest.front();
    if (IsSeparator(first)) {
        SkipSeparators(rest);
        return true;
    }
    if (first == '"') {
        const std::size_t close = rest.find('"', 1);
        if (close == std::string_view::npos) {
            rest = {};
            return false;
        }
        field = rest.substr(1, close - 1);
        rest.remove_prefix(close + 1);
        SkipSeparators(rest);
        return true;
    }
    if (first == ';') {
        rest = {};
        return true;
    }
    std::size_t end = 0;
    while (end < rest.size() && !IsSeparator(rest[end])) ++end;
    field = rest.substr(0, end);
    rest.remove_prefix(end);
    SkipSeparators(rest);
    return true;
}

}  // namespace

bool HasNoLabel(std::string_view text) {
    if (text.empty() || IsSeparator(text.front()) || text.front() == ';') return true;
    if (text.front() != '"') return false;
    // An empty quoted label, or an unclosed quote that leaves every field empty.
    const std::size_t close = text.find('"', 1);
    return close == std::string_view::npos || close == 1;
}

SplitLine SplitSourceLine(std::string_view text) {
    SplitLine split;
    std::string_view rest = text;
    std::string_view* const fields[] = {&split.label, &split.word, &split.operand1, &split.operand2};
    for (std::string_view* field : fields) {
        if (!TakeField(rest, *field)) {
            split.valid = false;
            break;
        }
    }
    return split;
}

}  // namespace tavo::compiler
