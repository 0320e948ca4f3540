/*
 * Checks how SplitSourceLine cuts a source line into label, word and two operands, and that
 * HasNoLabel gives the same answer about the label. The split cases sit in a table, one line with
 * its expected fields each, and a single parameterized test compares all fields.
 */
#include "tools/compiler/line_splitter.h"

#include <gtest/gtest.h>

namespace tavo::compiler {
namespace {

struct SplitCase {
    const char* line;
    const char* label;
    const char* word;
    const char* operand1;
    const char* operand2;
    bool valid;
};

class SplitSourceLineCases : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitSourceLineCases, GivesLabelWordAndOperands) {
    const SplitCase& c = GetParam();
    const SplitLine split = SplitSourceLine(c.line);
    EXPECT_EQ(c.label, split.label);
    EXPECT_EQ(c.word, split.word);
    EXPECT_EQ(c.operand1, split.operand1);
    EXPECT_EQ(c.operand2, split.operand2);
    EXPECT_EQ(c.valid, split.valid);
}

// Text in the first column is a label, and a leading blank or tab leaves the label empty. A quote
// or semicolon has its special meaning only at the start of a field. An unclosed quote clears
// valid but keeps the fields found before it, so LITE with an empty string and LITE with an open
// one differ only in that flag.
INSTANTIATE_TEST_SUITE_P(
    Lines, SplitSourceLineCases,
    ::testing::Values(
        SplitCase{"START LD 1", "START", "LD", "1", "", true},
        SplitCase{"  LD 1", "", "LD", "1", "", true},                        // no label
        SplitCase{"\tTIM\t3  PRESET", "", "TIM", "3", "PRESET", true},
        SplitCase{"L ADD 1 2 extra words", "L", "ADD", "1", "2", true},      // fourth field is the last
        SplitCase{"  LD 1 ; comment", "", "LD", "1", "", true},
        SplitCase{"; only a comment", "", "", "", "", true},
        SplitCase{"   ; indented comment", "", "", "", "", true},
        SplitCase{"", "", "", "", "", true},
        SplitCase{"  LD a;b", "", "LD", "a;b", "", true},                   // ';' inside a word
        SplitCase{"MSG LITE \"Hello world\" 2", "MSG", "LITE", "Hello world", "2", true},
        SplitCase{"  LITE \"\"", "", "LITE", "", "", true},
        SplitCase{"  LD ab\"c", "", "LD", "ab\"c", "", true},               // quote inside a word
        SplitCase{"  LITE \"open text", "", "LITE", "", "", false},
        SplitCase{"\"open label", "", "", "", "", false},
        SplitCase{"X EQU 5\r\n", "X", "EQU", "5", "", true}));

}  // namespace
}  // namespace tavo::compiler

namespace tavo::compiler {
namespace {

TEST(HasNoLabel, AgreesWithTheSplitLabel) {
    // The expected answer comes from SplitSourceLine itself, so a change to its label rules must
    // be made in HasNoLabel too. The quoted lines matter most, since their first character alone
    // does not tell whether the label is empty.
    for (const char* line : {"", " LD 1", "\tLD", "L LD 1", ";c", "\"\" INCLUDE x", "\"L\" LD", "\"open", "\rX"}) {
        EXPECT_EQ(SplitSourceLine(line).label.empty(), HasNoLabel(line)) << line;
    }
}

}  // namespace
}  // namespace tavo::compiler
