/*
 * Checks the text a ListingBuilder collects: page headers, page breaks and the symbol list in
 * columns. Reset supplies the header texts and comes before anything is appended. StartPage then
 * writes a header, and AppendCounted starts further pages by itself when one is full. The symbol
 * list tests skip StartPage, so their output holds the list alone.
 */
#include "tools/compiler/listing_builder.h"

#include <gtest/gtest.h>

#include "platform/atomic_file.h"

namespace tavo::compiler {
namespace {

ListingHeaderTexts Texts() { return {"plant.prg", "Compiler TAVO Version 1.00", "2025", "Page", "14/03/2025"}; }

// The listing lines of a symbol list alone, headed "Labels".
std::vector<std::string> SymbolListLines(SymbolTable& symbols, const std::string& repeated,
                                         const std::string& undefined) {
    // The table is finished after the last Add and before the builder reads it.
    symbols.Finish();
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.AppendSymbolList(symbols, "Labels", repeated, undefined);
    return platform::SplitLines(listing.Text());
}

TEST(ListingBuilder, PageHeaderPadsTitleAndPageLine) {
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.StartPage();
    const std::string title = "Compiler TAVO Version 1.00";  // 26 characters
    const std::vector<std::string> lines = platform::SplitLines(listing.Text());
    ASSERT_EQ(4u, lines.size());
    EXPECT_EQ("\fplant.prg", lines[0]);
    // Both header lines come out 78 wide: 26 + 40 + 12 here, where the 4 stands for the length of
    // the year, and 6 + 62 + 10 in the page line.
    EXPECT_EQ(title + std::string(70 - 26 - 4, ' ') + "QUENZA, 2025", lines[1]);
    EXPECT_EQ("Page 1" + std::string(78 - 6 - 10, ' ') + "14/03/2025", lines[2]);
    EXPECT_EQ("", lines[3]);
}

TEST(ListingBuilder, SixtyCountedLinesBreakAfterTheFiftySeventh) {
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.StartPage();
    for (int i = 1; i <= 60; ++i) listing.AppendCounted("line " + std::to_string(i));
    const std::vector<std::string> lines = platform::SplitLines(listing.Text());
    // Two headers of 4 lines, 57 counted lines on the first page and 3 on the second make 68.
    // Header lines do not use up the 57. This is an ASSERT because the checks below index into the
    // vector.
    ASSERT_EQ(4u + 57u + 4u + 3u, lines.size());
    EXPECT_EQ("line 57", lines[4 + 56]);
    EXPECT_EQ("\fplant.prg", lines[4 + 57]);
    EXPECT_EQ("Page 2" + std::string(62, ' ') + "14/03/2025", lines[4 + 57 + 2]);
    EXPECT_EQ("line 58", lines[4 + 57 + 4]);
}

struct SymbolListCase {
    // Also serves as the test name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    std::vector<SymbolEntry> symbols;  // in definition order: name, value, -, undefined
    const char* repeated;
    const char* undefined;
    std::vector<std::string> expected;
};

class SymbolListCases : public ::testing::TestWithParam<SymbolListCase> {};

TEST_P(SymbolListCases, ColumnsFollowTheLongestNameAndValueOrMark) {
    SymbolTable symbols;
    // The third member is not passed on. The table finds repeats by itself when a name is added
    // twice.
    for (const SymbolEntry& symbol : GetParam().symbols) symbols.Add(symbol.name, symbol.value, symbol.undefined);
    EXPECT_EQ(GetParam().expected, SymbolListLines(symbols, GetParam().repeated, GetParam().undefined));
}

// Fills up a one-digit value: "P1 = 7" has 6 characters in a column of 16, and "A = 5" has 5 in a
// column of 15.
const std::string kTen(10, ' ');

// N is the longest name, V the longest value or mark, and W = N + V + 5 the column width, with 3
// for the equals sign and its blanks and 2 for the gap: 4 + 2 + 5 = 11. Entries are sorted by
// name, and the last one on a line keeps its padding. A symbol both repeated and undefined shows
// the repeated mark.
INSTANTIATE_TEST_SUITE_P(
    Lists, SymbolListCases,
    ::testing::Values(
        // N = 4, V = 2, W = 11.
        SymbolListCase{"TwoPlainSymbols",
                       {{"BETA", "12"}, {"A", "5"}},
                       "REPEATED",
                       "UNDEFINED",
                       {"", "", "Labels", "A    = 5   BETA = 12  "}},
        // N = 2, V = 9 ("UNDEFINED"), W = 16: five entries make 80, and 80 + 16 exceeds 80.
        SymbolListCase{"MarksAndWrapAtEighty",
                       {{"X", "1"}, {"X", "2"}, {"U", "", false, true}, {"P1", "7"}, {"P2", "7"}, {"P3", "7"},
                        {"P4", "7"}},
                       "REPEATED",
                       "UNDEFINED",
                       {"", "", "Labels",
                        "P1 = 7" + kTen + "P2 = 7" + kTen + "P3 = 7" + kTen + "P4 = 7" + kTen + "U  = UNDEFINED  ",
                        "X  = REPEATED   X  = REPEATED   "}},
        // N = 1, V = 9: the undefined mark widens the column though no
        // symbol shows it, W = 15.
        SymbolListCase{"RepeatedAndUndefinedWidensForBothMarks",
                       {{"X", "", false, true}, {"X", "", false, true}, {"A", "5"}},
                       "R",
                       "UNDEFINED",
                       {"", "", "Labels", "A = 5" + kTen + "X = R" + kTen + "X = R" + kTen}}),
    [](const ::testing::TestParamInfo<SymbolListCase>& info) { return info.param.name; });

// With no symbols, even the two blank lines and the heading are left out.
TEST(ListingBuilder, EmptySymbolTableAddsNothing) {
    SymbolTable symbols;
    EXPECT_TRUE(SymbolListLines(symbols, "R", "U").empty());
}

}  // namespace
}  // namespace tavo::compiler
