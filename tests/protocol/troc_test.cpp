/*
 * Pins how Troc picks one field, counted from 1, out of a text split at a separator string. An
 * index of zero, below zero or past the end gives the last field. A text in which no separator is
 * found gives "TrocNO" whatever the index.
 */
#include "protocol/troc.h"

#include <gtest/gtest.h>

namespace tavo::protocol {
namespace {

TEST(TrocTest, SplitsAtEverySeparator) {
    struct Case {
        const char* text;
        const char* separator;
        int n;
        const char* field;
    };
    // Empty fields count: "A--B" holds "A", "" and "B", so field 2 is empty.
    const Case cases[] = {
        {"MODELO-12-TAVO200", "-", 1, "MODELO"},
        {"MODELO-12-TAVO200", "-", 2, "12"},
        {"MODELO-12-TAVO200", "-", 3, "TAVO200"},
        {"MODELO-12-TAVO200", "-", 7, "TAVO200"},   // past the end: last field
        {"MODELO-12-TAVO200", "-", 0, "TAVO200"},
        {"MODELO-12-TAVO200", "-", -1, "TAVO200"},
        {"-A", "-", 1, ""},
        {"A--B", "-", 2, ""},
        {"A-", "-", 2, ""},
        {"A||B||C", "||", 2, "B"},
        {"AxBXC", "X", 1, "AxB"},                    // case-sensitive
        {"MODELO", "-", 1, "TrocNO"},                // no separator, even for field 1
        {"MODELO", "-", 5, "TrocNO"},
        {"", "-", 1, "TrocNO"},
        {"A-B", "", 1, "TrocNO"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Troc(c.text, c.separator, c.n), c.field)
            << '"' << c.text << "\" \"" << c.separator << "\" " << c.n;
    }
}

}  // namespace
}  // namespace tavo::protocol
