/*
 * Checks the text search by its options and the stepping from one match to the next. FindText
 * returns the zero-based byte position of a match at or after the start, or nothing;
 * NextSearchStart turns that position and the length of the sought text into the next start.
 */
#include "workstation/shell/text_search.h"

#include <gtest/gtest.h>

namespace tavo::shell {
namespace {

TEST(TextSearchTest, FindsByOptionsFromTheStart) {
    struct Case {
        const char* text;
        const char* what;
        std::size_t start;
        bool wholeWord;
        bool matchCase;
        std::optional<std::size_t> found;
    };
    // For a whole word, digits, underscores and accented letters count as part of the word, while
    // '=' and ';' end it. A rejected match does not stop the search: in "LD MOTOR1 MOTOR" the one
    // at 3 is passed over and 10 is returned.
    const Case cases[] = {
        {"ABAB", "AB", 0, false, false, 0},
        {"ABAB", "AB", 2, false, false, 2},       // right after the first: the neighbour is found
        {"ABAB", "AB", 3, false, false, std::nullopt},
        {"ABAB", "ab", 0, false, true, std::nullopt},
        {"ABAB", "ab", 0, false, false, 0},
        {"LD MOTOR MOTOR1", "MOTOR", 0, true, false, 3},
        {"LD MOTOR1 MOTOR", "MOTOR", 0, true, false, 10},
        {"LD MOTOR_1", "MOTOR", 0, true, false, std::nullopt},
        {"X=motor;", "MOTOR", 0, true, false, 2},
        {"ca\xF1O CA\xD1O", "CA\xD1O", 0, false, false, 0},  // accented letters fold too
        {"ca\xF1O CA\xD1O", "CA\xD1O", 0, false, true, 5},
        {"\xE1rea", "REA", 0, true, false, std::nullopt},     // an accented letter is part of the word
        {"ABC", "", 0, false, false, std::nullopt},
        {"ABC", "C", 9, false, false, std::nullopt},          // a start left past an edited text
        {"ABC", "ABCD", 0, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindText(c.text, c.what, c.start, {c.wholeWord, c.matchCase}), c.found)
            << c.text << " / " << c.what << " from " << c.start;
    }
}

// The next start lies behind the whole match: 0 leads to 2, and 2 to 4, the end of the text, where
// the loop stops. The overlapping match at 1 is thus not reported.
TEST(TextSearchTest, SteppingFindsEveryOccurrenceOnce) {
    const std::string text = "AAAA";
    std::vector<std::size_t> found;
    std::size_t start = 0;
    while (auto at = FindText(text, "AA", start, {})) {
        found.push_back(*at);
        start = NextSearchStart(*at, 2);
    }
    EXPECT_EQ(found, (std::vector<std::size_t>{0, 2}));
}

}  // namespace
}  // namespace tavo::shell
