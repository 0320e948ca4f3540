#include "workstation/core/like_pattern.h"


namespace tavo::core {
namespace {

// Whether c belongs to the bracket class that starts after '[' at pattern[pos];
// `end` receives the index just past ']'. A class without ']' matches nothing.
bool MatchClass(std::string_view pattern, std::size_t pos, char c, std::size_t& end, bool& wellFormed) {
    bool negate = false;
    if (pos < pattern.size() && pattern[pos] == '!') {
        negate = true;
        ++pos;
    }
    bool found = false;
    std::size_t i = pos;
    while (i < pattern.size() && pattern[i] != ']') {
        char lo = pattern[i];
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
            char hi = pattern[i + 2];
            if (static_cast<unsigned char>(c) >= static_cast<unsigned char>(lo) &&
                static_cast<unsigned char>(c) <= static_cast<unsigned char>(hi)) {
                found = true;
            }
            i += 3;
        } else {
            if (c == lo) found = true;
            ++i;
        }
    }
    wellFormed = i < pattern.size();
    end = i + 1;
    return found != negate;
}

}  // namespace

bool LikeMatch(std::string_view text, std::string_view pattern) {
    // Iterative matcher with one back-tracking point per '*': linear in
    // practice for the short origins and patterns of the telegram lists.
    std::size_t t = 0, p = 0;
    std::size_t starP = std::string_view::npos, starT = 0;
    while (t < text.size()) {
        bool advanced = false;
        if (p < pattern.size()) {
            char pc = pattern[p];
            if (pc == '*') {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc == '?') {
                ++p; ++t; advanced = true;
            } else if (pc == '#') {
                if (text[t] >= '0' && text[t] <= '9') { ++p; ++t; advanced = true; }
            } else if (pc == '[') {
                std::size_t end = 0;
                bool wellFormed = false;
                if (MatchClass(pattern, p + 1, text[t], end, wellFormed) && wellFormed) {
                    p = end; ++t; advanced = true;
                }
            } else if (pc == text[t]) {
                ++p; ++t; advanced = true;
            }
        }
        if (advanced) continue;
        if (starP == std::string_view::npos) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

}  // namespace tavo::core
