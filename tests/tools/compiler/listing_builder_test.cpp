#include "tools/compiler/listing_builder.h"

#include <gtest/gtest.h>

namespace tavo::compiler {
namespace {

ListingHeaderTexts Texts() { return {"plant.prg", "Compiler TAVO Version 1.00", "2025", "Page", "14/03/2025"}; }

TEST(ListingBuilder, PageHeaderPadsTitleAndPageLine) {
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.StartPage();
    const std::string title = "Compiler TAVO Version 1.00";  // 26 characters
    ASSERT_EQ(4u, listing.Lines().size());
    EXPECT_EQ("\fplant.prg", listing.Lines()[0]);
    EXPECT_EQ(title + std::string(70 - 26 - 4, ' ') + "QUENZA, 2025", listing.Lines()[1]);
    EXPECT_EQ("Page 1" + std::string(78 - 6 - 10, ' ') + "14/03/2025", listing.Lines()[2]);
    EXPECT_EQ("", listing.Lines()[3]);
}

TEST(ListingBuilder, SixtyCountedLinesBreakAfterTheFiftySeventh) {
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.StartPage();
    for (int i = 1; i <= 60; ++i) listing.AppendCounted("line " + std::to_string(i));
    const auto& lines = listing.Lines();
    ASSERT_EQ(4u + 57u + 4u + 3u, lines.size());
    EXPECT_EQ("line 57", lines[4 + 56]);
    EXPECT_EQ("\fplant.prg", lines[4 + 57]);
    EXPECT_EQ("Page 2" + std::string(62, ' ') + "14/03/2025", lines[4 + 57 + 2]);
    EXPECT_EQ("line 58", lines[4 + 57 + 4]);
}

TEST(ListingBuilder, SymbolListColumnsFollowLongestNameAndValue) {
    SymbolTable symbols;
    symbols.Add("BETA", "12", false);
    symbols.Add("A", "5", false);
    symbols.Finish();
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.AppendSymbolList(symbols, "Labels", "REPEATED", "UNDEFINED");
    const std::vector<std::string> expected = {"", "", "Labels", "A    = 5   BETA = 12  "};
    EXPECT_EQ(expected, listing.Lines());
}

TEST(ListingBuilder, SymbolListMarksDuplicatesAndUndefinedAndWrapsAtEighty) {
    SymbolTable symbols;
    symbols.Add("X", "1", false);
    symbols.Add("X", "2", false);
    symbols.Add("U", "", true);
    for (const char* name : {"P1", "P2", "P3", "P4"}) symbols.Add(name, "7", false);
    symbols.Finish();
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.AppendSymbolList(symbols, "Labels", "REPEATED", "UNDEFINED");
    // N = 2, V = 9 ("UNDEFINED"), W = 16: five entries make 80, and 80 + 16 exceeds 80.
    const std::string p = std::string(10, ' ');  // "P1 = 7" is 6 of 16
    const std::vector<std::string> expected = {
        "", "", "Labels",
        "P1 = 7" + p + "P2 = 7" + p + "P3 = 7" + p + "P4 = 7" + p + "U  = UNDEFINED  ",
        "X  = REPEATED   X  = REPEATED   "};
    EXPECT_EQ(expected, listing.Lines());
}

TEST(ListingBuilder, EmptySymbolTableAddsNothing) {
    SymbolTable symbols;
    symbols.Finish();
    ListingBuilder listing;
    listing.Reset(Texts());
    listing.AppendSymbolList(symbols, "Labels", "R", "U");
    EXPECT_TRUE(listing.Lines().empty());
}

}  // namespace
}  // namespace tavo::compiler
