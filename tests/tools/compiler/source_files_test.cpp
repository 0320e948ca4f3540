/*
 * Covers how source text is split into numbered lines and how the compiler derives file names from
 * paths. The path cases are plain text in and plain text out, with no file opened, and they mix
 * slashes, backslashes and drive letters.
 */
#include "tools/compiler/source_files.h"

#include <gtest/gtest.h>

namespace tavo::compiler {
namespace {

TEST(ReadSourceLines, NumbersLinesFromOneAndDropsTrailingCtrlZ) {
    std::vector<SourceLine> lines;
    // The last line has no line end and still counts. The 2 is the file index that is stored with
    // the lines.
    ReadSourceLines("first\r\nsecond\nthird\x1A\x1A", 2, lines);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("first", lines[0].text);
    EXPECT_EQ("second", lines[1].text);
    EXPECT_EQ("third", lines[2].text);
    EXPECT_EQ(3, lines[2].lineNumber);
    EXPECT_EQ(2, lines[2].fileIndex);
}

TEST(ReadSourceLines, EmptyTextGivesNoLine) {
    std::vector<SourceLine> lines;
    ReadSourceLines("", 0, lines);
    EXPECT_TRUE(lines.empty());
}

struct OutputCase {
    const char* source;
    const char* object;
    const char* listing;
};

class OutputPathCases : public ::testing::TestWithParam<OutputCase> {};

// Only an extension in the last path component is replaced: the dot in the folder v1.2 stays, and
// a.b.prg loses just .prg.
TEST_P(OutputPathCases, NamesOutputsFromTheSourcesOwnName) {
    const OutputPaths paths = OutputPathsFor(GetParam().source);
    EXPECT_EQ(GetParam().object, paths.objectPath);
    EXPECT_EQ(GetParam().listing, paths.listingPath);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, OutputPathCases,
    ::testing::Values(OutputCase{"/p/plant.prg", "/p/plant.obj", "/p/plant.lst"},
                      OutputCase{"/p/plant", "/p/plant.obj", "/p/plant.lst"},
                      OutputCase{"/work/v1.2/plant", "/work/v1.2/plant.obj", "/work/v1.2/plant.lst"},
                      OutputCase{"/work/v1.2/plant.prg", "/work/v1.2/plant.obj", "/work/v1.2/plant.lst"},
                      OutputCase{"/p/a.b.prg", "/p/a.b.obj", "/p/a.b.lst"}));

struct IncludeCase {
    const char* operand;
    const char* path;
};

class IncludePathCases : public ::testing::TestWithParam<IncludeCase> {};

// Backslashes become slashes, and a drive letter and a leading backslash are dropped, so
// C:\LIB\IO.INC lands in /src/LIB. A leading forward slash marks an absolute path, which is kept
// as written. Letter case is preserved.
TEST_P(IncludePathCases, FindsIncludesBelowTheSourceFolder) {
    EXPECT_EQ(GetParam().path, IncludePath("/src/", GetParam().operand));
}

INSTANTIATE_TEST_SUITE_P(
    Operands, IncludePathCases,
    ::testing::Values(IncludeCase{"io.inc", "/src/io.inc"}, IncludeCase{"sub\\io.inc", "/src/sub/io.inc"},
                      IncludeCase{"\\sub\\io.inc", "/src/sub/io.inc"}, IncludeCase{"C:IO.INC", "/src/IO.INC"},
                      IncludeCase{"C:\\LIB\\IO.INC", "/src/LIB/IO.INC"}, IncludeCase{"/lib/io.inc", "/lib/io.inc"},
                      IncludeCase{"my file.inc", "/src/my file.inc"}));

TEST(FileNameOf, TakesWhatFollowsTheLastSeparatorOrColon) {
    EXPECT_EQ("io.inc", FileNameOf("/src/sub/io.inc"));
    EXPECT_EQ("IO.INC", FileNameOf("C:IO.INC"));
    EXPECT_EQ("io.inc", FileNameOf("sub\\io.inc"));
    EXPECT_EQ("io.inc", FileNameOf("io.inc"));
}

}  // namespace
}  // namespace tavo::compiler
