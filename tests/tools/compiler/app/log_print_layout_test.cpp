// The printed log's layout, with a font of 10 units per character and rows
// of 10 units, so every position can be worked out by hand.
#include "tools/compiler/app/log_print_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::compiler {
namespace {

// A text measures 10 units for each of its bytes, so the 12 characters of the right title take 120
// units and the 16 of the start date take 160.
const MeasureText kTenPerCharacter = [](const std::string& text) { return static_cast<int>(text.size()) * 10; };

PrintHeader Header() {
    PrintHeader header;
    header.fileName = "LAMP.PRG";
    header.title = "Compiler TAVO Version 1.00";
    header.rightTitle = "QUENZA, 2025";
    header.pageWord = "Page";
    header.startDate = "14/03/2025 09:26";
    return header;
}

// Page 1000 x 200: y0 = 25, rows from 65 while y + 35 < 200, so rows at 65,
// 75, ... 155: ten rows a page. Body margin 60 leaves 94 characters a row.
PrintGeometry Geometry(int width = 1000, int height = 200) {
    // The last three values are the row height of 10, the x of 20 where the header lines start and
    // the body margin of 60. The tests vary only the width and the height, so the row positions
    // worked out above keep their start at 65.
    return PrintGeometry{width, height, 10, 20, 60};
}

std::vector<std::string> BodyOf(const PrintedPage& page) {
    std::vector<std::string> rows;
    // The first five texts of a page are its header: file name, title, right title, page number
    // and start date. Body rows begin at index 5, and a page holding nothing but the header gives
    // an empty list.
    for (std::size_t i = 5; i < page.texts.size(); ++i) rows.push_back(page.texts[i].text);
    return rows;
}

TEST(ExpandTabs, StopsAtEveryEighthColumn) {
    const struct {
        std::string in;
        std::string out;
    } cases[] = {
        {"\tA", "        A"},
        {"ABC\tD", "ABC     D"},
        {"ABCDEFGH\tI", "ABCDEFGH        I"},
        {"A\t\tB", "A               B"},
        {"no tabs", "no tabs"},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandTabs(c.in), c.out) << c.in;
}

TEST(LayOutLog, PutsTheThreeHeaderLinesOnEveryPageWithItsNumber) {
    // At ten rows a page, 15 lines fill the first page and leave five rows for the second.
    std::vector<std::string> lines(15, "line");
    std::vector<PrintedPage> pages;
    ASSERT_TRUE(LayOutLog(lines, Header(), Geometry(), kTenPerCharacter, pages));
    ASSERT_EQ(pages.size(), 2u);
    for (int p = 0; p < 2; ++p) {
        const auto& t = pages[p].texts;
        EXPECT_EQ(pages[p].number, p + 1);
        EXPECT_EQ(t[0].text, "LAMP.PRG");
        EXPECT_EQ(t[0].x, 20);
        EXPECT_EQ(t[0].y, 25);
        EXPECT_EQ(t[1].text, "Compiler TAVO Version 1.00");
        EXPECT_EQ(t[1].y, 35);
        // Ends at the right edge: 1000 - 12 characters.
        EXPECT_EQ(t[2].text, "QUENZA, 2025");
        EXPECT_EQ(t[2].x, 880);
        EXPECT_EQ(t[3].text, "Page " + std::to_string(p + 1));
        EXPECT_EQ(t[3].y, 45);
        // The start date ends at the right edge too: 16 characters are 160 units, so it begins at
        // 840.
        EXPECT_EQ(t[4].x, 1000 - 160);
        EXPECT_EQ(t[4].y, 45);
    }
    EXPECT_EQ(BodyOf(pages[0]).size(), 10u);
    EXPECT_EQ(pages[0].texts[5].y, 65);
    EXPECT_EQ(pages[0].texts[5].x, 60);
    // The tenth row stands at 65 + 9 * 10 = 155. An eleventh at 165 would not fit, because 165 +
    // 35 is no longer below 200.
    EXPECT_EQ(pages[0].texts.back().y, 155);
    EXPECT_EQ(BodyOf(pages[1]).size(), 5u);
}

TEST(LayOutLog, WrapsAWideLineOverRowsWithoutLosingCharacters) {
    // 30 characters a row on a page 360 wide.
    std::string wide;
    // The 75 letters take rows of 30, 30 and 15. The line after them starts a row of its own and
    // does not fill up the third.
    for (int i = 0; i < 75; ++i) wide += static_cast<char>('A' + i % 26);
    std::vector<PrintedPage> pages;
    ASSERT_TRUE(LayOutLog({wide, "next"}, Header(), Geometry(360), kTenPerCharacter, pages));
    ASSERT_EQ(pages.size(), 1u);
    const std::vector<std::string> rows = BodyOf(pages[0]);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], wide.substr(0, 30));
    EXPECT_EQ(rows[1], wide.substr(30, 30));
    EXPECT_EQ(rows[2], wide.substr(60));
    EXPECT_EQ(rows[3], "next");
}

TEST(LayOutLog, ExpandsTabsBeforeWrapping) {
    std::vector<PrintedPage> pages;
    // The text before the tab is 15 characters long, so the tab becomes a single blank up to
    // column 16. With the two blanks that follow it, the printed row shows three.
    ASSERT_TRUE(LayOutLog({"File compiled -\t  0 errors"}, Header(), Geometry(), kTenPerCharacter, pages));
    EXPECT_EQ(BodyOf(pages[0]), std::vector<std::string>{"File compiled -   0 errors"});
}

TEST(LayOutLog, PrintsOnlyTheFirst256CharactersOfALine) {
    const std::string line = std::string(256, 'x') + "LOST";
    std::vector<PrintedPage> pages;
    // A row on this page has room for 9994 characters, so wrapping cannot be what ends it at 256.
    // The line itself is cut, and its rest appears on no later row.
    ASSERT_TRUE(LayOutLog({line}, Header(), Geometry(100000), kTenPerCharacter, pages));
    EXPECT_EQ(BodyOf(pages[0]), std::vector<std::string>{std::string(256, 'x')});
}

TEST(LayOutLog, AnEmptyLogPrintsOnePageWithTheHeaderOnly) {
    std::vector<PrintedPage> pages;
    ASSERT_TRUE(LayOutLog({}, Header(), Geometry(), kTenPerCharacter, pages));
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(BodyOf(pages[0]).empty());
}

TEST(LayOutLog, EndsWithAFailureWhenThePageCannotHoldARow) {
    const struct {
        const char* what;
        PrintGeometry geometry;
    } cases[] = {
        // Rows would start at 65; 65 + 35 is not below 100.
        {"too short for one row", Geometry(1000, 100)},
        // The body margin alone leaves 5 units, less than one character.
        {"too narrow for one character", Geometry(65, 1000)},
        {"narrower than the margin", Geometry(40, 1000)},
    };
    for (const auto& c : cases) {
        std::vector<PrintedPage> pages;
        // A failed layout must hand back no page at all, not even one with only its header.
        const platform::Result laid = LayOutLog({"X", "Y"}, Header(), c.geometry, kTenPerCharacter, pages);
        EXPECT_FALSE(laid) << c.what;
        EXPECT_TRUE(pages.empty()) << c.what;
    }
}

}  // namespace
}  // namespace tavo::compiler
