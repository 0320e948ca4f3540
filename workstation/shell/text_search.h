#pragma once
// The editor's search: where the next occurrence of a text lies in a pane's
// text, with the whole-word and match-case options, and where the search
// after it begins. Texts are Windows-1252 bytes, one byte per character, so
// positions are character positions in the pane.
#include <cstddef>
#include <optional>
#include <string_view>

namespace tavo::shell {

struct SearchOptions {
    bool wholeWord = false;  // neither neighbour is a letter, digit or "_"
    bool matchCase = false;  // otherwise letters of the code page match in either case
};

// The first occurrence of `what` at or after `start`; none for an empty
// `what` or a start past the end of the text.
std::optional<std::size_t> FindText(std::string_view text, std::string_view what, std::size_t start,
                                    SearchOptions options);

// Where the search goes on after an occurrence: right after it, so that an
// occurrence that follows at once is found too.
inline std::size_t NextSearchStart(std::size_t found, std::size_t length) { return found + length; }

}  // namespace tavo::shell
