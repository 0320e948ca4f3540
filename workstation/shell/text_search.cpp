/*
 * Finds a text within Windows-1252 bytes by trying one position after another and comparing in
 * place. FindText drives the search: MatchesAt compares the bytes at a position, and IsWholeWord
 * then checks the two neighbours when that option is set. Nothing is remembered between calls, so
 * the caller carries the position on.
 */
#include "workstation/shell/text_search.h"

namespace tavo::shell {
namespace {

// Letters of Windows-1252 in their upper-case form.
unsigned char Fold(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // Case pairs lie 32 apart here too: 0xE9 becomes 0xC9. 0xF7 is the division sign and must not
    // turn into 0xD7, the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
        case 0x9A: return 0x8A;  // s caron
        case 0x9C: return 0x8C;  // oe
        case 0x9E: return 0x8E;  // z caron
        case 0xFF: return 0x9F;  // y diaeresis
        default: return c;
    }
}

bool IsWordCharacter(unsigned char c) {
    if ((c >= '0' && c <= '9') || c == '_') return true;
    const unsigned char u = Fold(c);
    return (u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7) || u == 0x8A || u == 0x8C ||
           u == 0x8E || u == 0x9F;
}

// Reads text without a bounds check: at + what.size() must not pass the end, which FindText's loop
// condition ensures.
bool MatchesAt(std::string_view text, std::string_view what, std::size_t at, bool matchCase) {
    for (std::size_t i = 0; i < what.size(); ++i) {
        const auto a = static_cast<unsigned char>(text[at + i]);
        const auto b = static_cast<unsigned char>(what[i]);
        if (matchCase ? a != b : Fold(a) != Fold(b)) return false;
    }
    return true;
}

// An edge of the text counts as a word boundary. "T1" is refused in "T10", because "0" follows it.
bool IsWholeWord(std::string_view text, std::size_t at, std::size_t length) {
    const bool before = at > 0 && IsWordCharacter(static_cast<unsigned char>(text[at - 1]));
    const bool after = at + length < text.size() && IsWordCharacter(static_cast<unsigned char>(text[at + length]));
    return !before && !after;
}

}  // namespace

std::optional<std::size_t> FindText(std::string_view text, std::string_view what, std::size_t start,
                                    SearchOptions options) {
    if (what.empty() || start > text.size() || what.size() > text.size()) return std::nullopt;
    for (std::size_t at = start; at + what.size() <= text.size(); ++at) {
        if (!MatchesAt(text, what, at, options.matchCase)) continue;
        if (options.wholeWord && !IsWholeWord(text, at, what.size())) continue;
        return at;
    }
    return std::nullopt;
}

}  // namespace tavo::shell
