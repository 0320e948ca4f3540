#pragma once
// A source line is label, word and two operands. The fields are views into
// the line's own text, so the line must outlive them.
#include <string_view>

namespace tavo::compiler {

struct SplitLine {
    std::string_view label;
    std::string_view word;
    std::string_view operand1;
    std::string_view operand2;
    bool valid = true;  // false when a quoted field was not closed
};

// Whether the line's label field is empty, without splitting the line: the
// phases that look only for unlabelled directives skip the others cheaply.
bool HasNoLabel(std::string_view text);

// Label, word, operand 1 and operand 2, stopping at the first unclosed quote.
SplitLine SplitSourceLine(std::string_view text);

}  // namespace tavo::compiler
