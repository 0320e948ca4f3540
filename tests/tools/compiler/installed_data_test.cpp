// The compiler's installation data: its model table, the model definition
// files and both language files must let a program compile for every model.
#include <gtest/gtest.h>

#include "platform/atomic_file.h"
#include "tests/tools/compiler/compile_fixture.h"
#include "tools/common/language_table.h"

namespace tavo::compiler::testing {
namespace {

namespace fs = std::filesystem;

fs::path DataFolder() { return GoldenFolder().parent_path().parent_path().parent_path().parent_path() / "data"; }

class InstalledData : public CompileFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledData, EveryModelCompilesASampleProgramWithAHeaderTheLoaderKnows) {
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / GetParam()).string()));
    fs::copy_file(DataFolder() / "compiler/TCOMP.ini", scratch_ / "config/QUENZA/TCOMP.ini",
                  fs::copy_options::overwrite_existing);
    for (const char* alias : {"T100", "T200", "T300"}) {
        WriteSource("main.prg", {std::string(" TAVO ") + alias, "START LD 1", " LDF 2.5", " TIM 1 100",
                                 " JMP START", "MSG LITE \"Alarm\"", " TXT MSG", " END"});
        host_ = ScriptedHost();
        messages_.clear();
        MakeCompiler("main.prg", DataFolder() / "models");
        compiler_->RunToEnd();
        EXPECT_TRUE(host_.succeeded) << alias << "\n" << host_.log;
        EXPECT_TRUE(messages_.empty()) << alias;
        EXPECT_TRUE(ReadBytes(scratch_ / "main.obj").starts_with("TAVO")) << alias;
    }
}

TEST_P(InstalledData, LanguageFileHasATextForEveryKeyTheTestTextsHave) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile((GoldenFolder() / "Tcomp_test.lng").string(), bytes));
    std::vector<std::string> keys;
    for (const std::string& line : platform::SplitLines(bytes)) {
        const std::size_t arrow = line.find("->");
        if (arrow != std::string::npos) keys.push_back(line.substr(0, arrow));
    }
    ASSERT_GT(keys.size(), 60u);
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / GetParam()).string()));
    for (const std::string& key : keys) EXPECT_FALSE(tools::LookupText(key).empty()) << key;
}

INSTANTIATE_TEST_SUITE_P(Languages, InstalledData, ::testing::Values("Tcomp.lng", "Tcomp_en.lng"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param) == "Tcomp.lng" ? "Spanish" : "English";
                         });

}  // namespace
}  // namespace tavo::compiler::testing
