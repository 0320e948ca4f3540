// Whole compiles checked byte for byte: each folder under golden/ holds a
// program (main.prg with its includes) and, in expected/, the object file,
// the listing and the compile log it must give. A missing expected object
// file means none may remain once the compiler has closed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/tools/compiler/compile_fixture.h"

namespace tavo::compiler::testing {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    const char* folder;
    bool succeeds;
};

class GoldenCompile : public CompileFixture, public ::testing::WithParamInterface<GoldenCase> {};

void ExpectSameBytes(const fs::path& expected, const std::string& actual, bool update) {
    if (update) {
        WriteBytes(expected, actual);
        return;
    }
    ASSERT_TRUE(fs::exists(expected)) << expected;
    EXPECT_EQ(ReadBytes(expected), actual) << "differs from " << expected;
}

TEST_P(GoldenCompile, GivesTheExpectedObjectListingAndLog) {
    const GoldenCase& golden = GetParam();
    const fs::path caseFolder = GoldenFolder() / golden.folder;
    const fs::path expected = caseFolder / "expected";
    const bool update = std::getenv("TAVO_UPDATE_GOLDEN") != nullptr;
    if (update) fs::create_directories(expected);
    const fs::path work = scratch_ / "work";
    fs::create_directories(work);
    for (const fs::directory_entry& entry : fs::directory_iterator(caseFolder)) {
        if (entry.path().filename() != "expected") {
            fs::copy(entry.path(), work / entry.path().filename(), fs::copy_options::recursive);
        }
    }

    Compile(work / "main.prg");
    ASSERT_TRUE(host_.ended);
    EXPECT_EQ(golden.succeeds, host_.succeeded);
    // The scratch folder's name changes from run to run; the log names it.
    std::string log = host_.log;
    const std::string folder = work.string() + "/";
    for (std::size_t at = log.find(folder); at != std::string::npos; at = log.find(folder, at)) {
        log.replace(at, folder.size(), "WORK/");
    }
    ExpectSameBytes(expected / "main.log", log, update);
    ExpectSameBytes(expected / "main.lst", ReadBytes(work / "main.lst"), update);
    compiler_.reset();  // as when the dialog closes
    if (golden.succeeds) {
        ASSERT_TRUE(fs::exists(work / "main.obj")) << "the object file of a good compile must stay";
        ExpectSameBytes(expected / "main.obj", ReadBytes(work / "main.obj"), update);
    } else {
        EXPECT_FALSE(fs::exists(work / "main.obj")) << "an object file of a failed compile remains";
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, GoldenCompile,
                         ::testing::Values(GoldenCase{"program", true}, GoldenCase{"errors", false},
                                           GoldenCase{"extended", true}, GoldenCase{"spacing", true}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.folder; });

}  // namespace
}  // namespace tavo::compiler::testing
