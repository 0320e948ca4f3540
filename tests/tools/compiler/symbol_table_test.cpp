/*
 * Fills a SymbolTable, calls Finish to sort it and mark duplicates, then checks the order and the
 * lookups.
 */
#include "tools/compiler/symbol_table.h"

#include <gtest/gtest.h>

namespace tavo::compiler {
namespace {

TEST(SymbolTable, SortsByBytesWithTheLaterOfEqualNamesFirstAndMarksThem) {
    SymbolTable symbols;
    // Values record the definition order.
    const char* names[] = {"beta", "B", "alpha", "B", "\xC9TAPE", "a", "B", "Z9", "Z10"};
    for (int i = 0; i < 9; ++i) symbols.Add(names[i], std::to_string(i), false);
    symbols.Finish();
    std::vector<std::string> order;
    for (const SymbolEntry& entry : symbols.Entries()) {
        order.push_back(entry.name + "/" + entry.value + (entry.duplicate ? "d" : ""));
    }
    // Bytes decide the order: capitals before small letters, Z10 before Z9 since '1' is below '9',
    // and \xC9 last because bytes compare as unsigned.
    const std::vector<std::string> expected = {"B/6d", "B/3d", "B/1d", "Z10/8", "Z9/7",
                                               "a/5",  "alpha/2", "beta/0", "\xC9TAPE/4"};
    EXPECT_EQ(expected, order);
}

TEST(SymbolTable, FindsTheFirstOfAnExactName) {
    SymbolTable symbols;
    // Added in descending order; L500 comes at i = 499, which is its value.
    for (int i = 0; i < 1000; ++i) symbols.Add(std::string("L").append(std::to_string(999 - i)), std::to_string(i), false);
    symbols.Add("Case", "1", false);
    symbols.Finish();
    ASSERT_NE(nullptr, symbols.Find("L500"));
    EXPECT_EQ("499", symbols.Find("L500")->value);
    EXPECT_EQ(nullptr, symbols.Find("case"));
    EXPECT_EQ(nullptr, symbols.Find("L1000"));
    EXPECT_EQ(nullptr, symbols.Find(""));
}

}  // namespace
}  // namespace tavo::compiler
