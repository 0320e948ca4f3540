// The compiler's installation data: its model table, the model definition
// files and both language files must let a program compile for every model.
#include <gtest/gtest.h>

#include <set>

#include "platform/atomic_file.h"
#include "tests/tools/compiler/compile_fixture.h"
#include "tools/common/language_table.h"

namespace tavo::compiler::testing {
namespace {

namespace fs = std::filesystem;

// Climbs four levels from the golden folder, so moving that folder to another depth breaks every
// test that reads the installed data.
fs::path DataFolder() { return GoldenFolder().parent_path().parent_path().parent_path().parent_path() / "data"; }

// The parameter is the name of a language file in data/lang. WithParamInterface adds it without a
// second test base class beside the one CompileFixture brings.
class InstalledData : public CompileFixture, public ::testing::WithParamInterface<const char*> {};

TEST_P(InstalledData, EveryModelCompilesASampleProgramWithAHeaderTheLoaderKnows) {
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / GetParam()).string()));
    // The copy must come before the model table is loaded. Without overwrite_existing, copy_file
    // fails when the target is already there.
    fs::copy_file(DataFolder() / "compiler/TCOMP.ini", scratch_ / "config/QUENZA/TCOMP.ini",
                  fs::copy_options::overwrite_existing);
    const std::vector<ModelEntry> models = LoadModelTable(platform::SettingsStore("TCOMP"));
    // An empty table would skip the loop and let the test pass without compiling anything.
    ASSERT_FALSE(models.empty());
    for (const ModelEntry& model : models) {
        // The program names its model by the first alias, while the host is expected to report the
        // full name from the table, so the lookup from alias to model is checked too.
        const std::string& alias = model.aliases[0];
        WriteSource("main.prg", {" TAVO " + alias, "START LD 1", " LDF 2.5", " TIM 1 100",
                                 " JMP START", "MSG LITE \"Alarm\"", " TXT MSG", " END"});
        // One fixture serves all models, so the results of the previous round are wiped before the
        // next compiler is made.
        host_ = ScriptedHost();
        messages_.clear();
        MakeCompiler("main.prg", DataFolder() / "models");
        compiler_->RunToEnd();
        EXPECT_TRUE(host_.succeeded) << alias << "\n" << host_.log;
        EXPECT_EQ(host_.modelName, model.name) << alias;
        EXPECT_TRUE(messages_.empty()) << alias;
        EXPECT_TRUE(ReadBytes(scratch_ / "main.obj").starts_with("TAVO")) << alias;
    }
}

// The first file fills the whole data area; the second, of no bytes, would
// start where the area ends, at an offset one digit wider than its record.
TEST_P(InstalledData, FileStartingAtTheEndOfTheDataAreaIsRefused) {
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / GetParam()).string()));
    fs::copy_file(DataFolder() / "compiler/TCOMP.ini", scratch_ / "config/QUENZA/TCOMP.ini",
                  fs::copy_options::overwrite_existing);
    // 32768 records of two bytes fill the 65536 bytes of the area, so file 1 would start at offset
    // 65536, which needs five hex digits where the record has four.
    WriteSource("main.prg", {" TAVO T36", " FILE 0,LEN=32768,2I", " FILE 1,LEN=1,0S", " LD 1", " END"});
    MakeCompiler("main.prg", DataFolder() / "models");
    compiler_->RunToEnd();
    EXPECT_FALSE(host_.succeeded);
    EXPECT_NE(std::string::npos, host_.log.find("main.prg(3) : Error 17")) << host_.log;
    EXPECT_EQ("", ReadBytes(scratch_ / "main.obj"));
}

TEST_P(InstalledData, LanguageFileHasATextForEveryKeyTheTestTextsHave) {
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile((GoldenFolder() / "Tcomp_test.lng").string(), bytes, platform::kDefinitionFileLimit));
    // The keys are cut from the raw text, up to the arrow, instead of being loaded as a language
    // file. Lines without an arrow are skipped.
    std::vector<std::string> keys;
    for (const std::string& line : platform::SplitLines(bytes)) {
        const std::size_t arrow = line.find("->");
        if (arrow != std::string::npos) keys.push_back(line.substr(0, arrow));
    }
    // Guards against a test file that was read but yielded few or no keys, which would leave the
    // loop below with little to check.
    ASSERT_GT(keys.size(), 60u);
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / GetParam()).string()));
    for (const std::string& key : keys) EXPECT_FALSE(tools::LookupText(key).empty()) << key;
}

class ShippedExamples : public CompileFixture {};

TEST_F(ShippedExamples, EveryExampleCompilesCleanlyAndEveryShippedModelHasOne) {
    ASSERT_TRUE(tools::LoadLanguageFileFromPath((DataFolder() / "lang" / "Tcomp_en.lng").string()));
    fs::copy_file(DataFolder() / "compiler/TCOMP.ini", scratch_ / "config/QUENZA/TCOMP.ini",
                  fs::copy_options::overwrite_existing);
    // Compiled where they lie in a copy: a compile writes beside its source.
    fs::copy(DataFolder() / "examples", scratch_ / "examples");
    std::set<std::string> modelsCovered;
    for (const fs::directory_entry& entry : fs::directory_iterator(scratch_ / "examples")) {
        // Compiling adds files such as .obj to the folder being walked, and the iterator may or
        // may not meet them. This check passes over them and over other files that are not
        // sources.
        if (entry.path().extension() != ".prg") continue;
        const std::string name = entry.path().filename().string();
        host_ = ScriptedHost();
        messages_.clear();
        MakeCompiler(entry.path(), DataFolder() / "models");
        compiler_->RunToEnd();
        EXPECT_TRUE(host_.succeeded) << name << "\n" << host_.log;
        EXPECT_EQ(0, compiler_->ErrorCount()) << name;
        EXPECT_EQ(0, compiler_->WarningCount()) << name << "\n" << host_.log;
        EXPECT_EQ(0, host_.modelQuestions) << name << " must name its model";
        EXPECT_TRUE(messages_.empty()) << name;
        // replace_extension changes the path in place, so it works on a copy of the entry's path.
        fs::path object = entry.path();
        EXPECT_TRUE(ReadBytes(object.replace_extension(".obj")).starts_with("TAVO")) << name;
        // Collects the name the host reported, not the example's file name. The comparison with
        // the whole model table has to wait until the loop has compiled every example.
        modelsCovered.insert(host_.modelName);
    }
    const std::vector<ModelEntry> models = LoadModelTable(*settings_);
    ASSERT_FALSE(models.empty());
    for (const ModelEntry& model : models) EXPECT_TRUE(modelsCovered.contains(model.name)) << model.name;
}

INSTANTIATE_TEST_SUITE_P(Languages, InstalledData, ::testing::Values("Tcomp.lng", "Tcomp_en.lng"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             // Test names may not contain the dot of a file name, hence the plain
                             // words. The std::string makes == compare text instead of pointers. A
                             // third language file needs its own word here, as duplicate names are
                             // rejected.
                             return std::string(info.param) == "Tcomp.lng" ? "Spanish" : "English";
                         });

}  // namespace
}  // namespace tavo::compiler::testing
