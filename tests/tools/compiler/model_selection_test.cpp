// Which model a compile uses: the TAVO directive's alias, else the user's choice.
#include <gtest/gtest.h>

#include "tests/tools/compiler/compile_fixture.h"

namespace fs = std::filesystem;

namespace tavo::compiler::testing {
namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class ModelSelection : public CompileFixture {};

TEST_F(ModelSelection, LowerCaseOperandMatchesAnUpperCaseAlias) {
    WriteSource("main.prg", {" tavo t1", " END"});
    Compile("main.prg");
    EXPECT_EQ("Test one", host_.modelName);
    EXPECT_EQ(0, host_.modelQuestions);
    // The blank after the equals sign in the definition file is part of the update text, hence the
    // leading space.
    EXPECT_EQ(" T1 TEST", host_.updateText);
}

// Both rows answer to SAME, the second through the latter half of OTHER|SAME, since a bar
// separates aliases.
TEST_F(ModelSelection, LaterModelSharingAnAliasWins) {
    WriteModelTable({{"SAME", "first", "Tst0.def"}, {"OTHER|SAME", "second", "Tst1.def"}});
    WriteSource("main.prg", {" TAVO same", " END"});
    Compile("main.prg");
    EXPECT_EQ("second", host_.modelName);
}

// NOSUCH leaves the model open instead of stopping the compile. The directive on the next line
// settles it, so the count of questions stays at 0.
TEST_F(ModelSelection, UnknownAliasAsksAndALaterDirectiveStillSelects) {
    WriteSource("main.prg", {" TAVO NOSUCH", " TAVO TST0", " END"});
    Compile("main.prg");
    EXPECT_EQ(0, host_.modelQuestions);
    EXPECT_EQ("Test zero", host_.modelName);
}

TEST_F(ModelSelection, SecondDirectiveIsLoggedAndTheFirstModelStays) {
    WriteSource("main.prg", {" TAVO TST0", " TAVO TST1", " END"});
    Compile("main.prg");
    EXPECT_EQ("Test zero", host_.modelName);
    EXPECT_NE(std::string::npos, host_.log.find("main.prg(2) : Error 19")) << host_.log;
    EXPECT_EQ(0, compiler_->ErrorCount());
}

// HERE stands in the first column and so is a label. That keeps the line from selecting a model,
// and the scripted answer 2 picks "Test two" from the three on offer.
TEST_F(ModelSelection, DirectiveWithALabelIsNotAModelDirectiveSoTheUserChooses) {
    host_.modelChoice = 2;
    WriteSource("main.prg", {"HERE TAVO TST0", " END"});
    Compile("main.prg");
    EXPECT_EQ(1, host_.modelQuestions);
    EXPECT_EQ(3u, host_.offeredModels);
    EXPECT_EQ("Test two", host_.modelName);
    EXPECT_TRUE(host_.succeeded) << host_.log;
}

TEST_F(ModelSelection, MissingModelTableOrDefinitionFileCancelsWithTheInstallMessage) {
    // Three ways for the installation to be unusable: no model count, a count of 256, and a
    // definition file that is not there. The second string names the case in failure output.
    const std::vector<std::pair<std::string, std::string>> tables = {
        {"[Settings]\r\n", "no count"},
        {"[Settings]\r\nModelos=256\r\n[Modelo00]\r\nAlias_0=TST1\r\n", "count of 256"},
        {"[Settings]\r\nModelos=1\r\n[Modelo00]\r\nAlias_0=TST1\r\nNombreFichero=Missing.def\r\n", "no file"},
    };
    for (const auto& [ini, what] : tables) {
        WriteBytes(scratch_ / "config/QUENZA/TCOMP.ini", ini);
        WriteSource("main.prg", {" TAVO TST1", " END"});
        messages_.clear();
        // A fresh host drops the log and the answers of the round before, so the log checks below
        // see this compile alone.
        host_ = ScriptedHost();
        Compile("main.prg");
        // Must hold before messages_[0] is read.
        ASSERT_EQ(1u, messages_.size()) << what;
        EXPECT_EQ(platform::MsgIcon::Information, messages_[0].icon) << what;
        EXPECT_TRUE(messages_[0].text.starts_with("Installation error")) << what;
        // The installation text goes to the message box only; the log just ends with the cancel
        // line.
        EXPECT_EQ(std::string::npos, host_.log.find("Installation error")) << what;
        EXPECT_TRUE(host_.log.ends_with("Compile cancelled\r\n")) << what;
        // Gone at once, not only when the dialog closes.
        EXPECT_FALSE(fs::exists(scratch_ / "main.obj")) << what;
        EXPECT_FALSE(fs::exists(scratch_ / "main.lst")) << what;
    }
}

TEST_F(ModelSelection, DefinitionFileWithAnOutOfRangeSlotCancelsNamingTheLine) {
    const fs::path models = scratch_ / "models";
    fs::create_directories(models);
    // The row for slot 120 is the third line and lies beyond the last slot, 99. The two lines
    // before it are valid, so the 3 in the log message can only come from that row.
    WriteBytes(models / "Bad.def", "LINEAS PROGRAMA=10\r\n1,LD,1,0,0,9\r\n120,BIG,0\r\n");
    WriteModelTable({{"BAD", "Bad", "Bad.def"}});
    WriteSource("main.prg", {" TAVO BAD", " END"});
    // The helper is bypassed here because the compiler has to look for definition files in this
    // test's own folder.
    MakeCompiler("main.prg", models);
    compiler_->RunToEnd();
    EXPECT_NE(std::string::npos, host_.log.find("Bad.def(3) : Installation error")) << host_.log;
    EXPECT_FALSE(host_.succeeded);
}

// An empty name or file falls back to the section's name, numbered from 0 by position: the second
// entry becomes Modelo01. The last entry lacks both and gets Modelo03 twice.
TEST_F(ModelSelection, SectionWithoutNameOrFileUsesItsOwnName) {
    WriteModelTable({{"A", "First", "A.def"}, {"B", "", "B.def"}, {"C", "Third", ""}, {"D|E", "", ""}});
    const std::vector<ModelEntry> models = LoadModelTable(platform::SettingsStore("TCOMP"));
    ASSERT_EQ(4u, models.size());
    EXPECT_EQ("Modelo01", models[1].name);
    EXPECT_EQ("Modelo02", models[2].definitionFileName);
    EXPECT_EQ("Modelo03", models[3].name);
    EXPECT_EQ("Modelo03", models[3].definitionFileName);
    EXPECT_EQ("E", models[3].aliases[1]);
    // Alias places that the table leaves unfilled read as empty text.
    EXPECT_EQ("", models[3].aliases[4]);
}

TEST_F(ModelSelection, TypedNameMatchesWhateverItsCaseAndSurroundingBlanks) {
    WriteModelTable({{"A", "Tavo Uno", "A.def"}, {"B", "Tavo Dos", "B.def"}});
    const std::vector<ModelEntry> models = LoadModelTable(platform::SettingsStore("TCOMP"));
    EXPECT_EQ(1, FindModelByName(models, "  tAVO dOS \t"));
    // "Tavo" begins both names but equals neither, so a partial name finds nothing.
    EXPECT_EQ(-1, FindModelByName(models, "Tavo"));
}

// Starts each test as a new installation: no settings file for the user, and a shipped table with
// two models beside the program.
class ModelTableInstall : public CompileFixture {
protected:
    fs::path Settings() const { return scratch_ / "config/QUENZA/TCOMP.ini"; }
    fs::path Shipped() const { return scratch_ / "program/TCOMP.ini"; }
    void SetUp() override {
        CompileFixture::SetUp();
        // Comes after the base SetUp so that a table written there is gone too. Removing a file
        // that does not exist is no error.
        fs::remove(Settings());
        fs::create_directories(Shipped().parent_path());
        WriteBytes(Shipped(),
                   "[Settings]\r\nFicheroIdioma=Tcomp.lng\r\nModelos=2\r\n"
                   "[Modelo00]\r\nAlias_0=TST1\r\nNombre=Test one\r\nNombreFichero=Tst1.def\r\n"
                   "[Modelo01]\r\nAlias_0=TST2\r\nNombre=Test two\r\nNombreFichero=Tst2.def\r\n");
    }
};

TEST_F(ModelTableInstall, FirstStartInstallsTheShippedTableAndACompileUsesIt) {
    platform::SettingsStore settings("TCOMP");
    ASSERT_TRUE(InstallModelTable(settings, Shipped().string()));
    // Reads through the same store that received the table, then the compile below shows that the
    // installed entries also serve a real run.
    const std::vector<ModelEntry> models = LoadModelTable(settings);
    ASSERT_EQ(2u, models.size());
    EXPECT_EQ("Test two", models[1].name);
    EXPECT_EQ("Tst2.def", models[1].definitionFileName);

    WriteSource("main.prg", {" TAVO TST2", " END"});
    Compile("main.prg");
    EXPECT_TRUE(host_.succeeded) << host_.log;
    EXPECT_EQ("Test two", host_.modelName);
}

TEST_F(ModelTableInstall, KeepsWhatTheUserHasAndNeverTouchesATableThatIsThere) {
    // A user who chose English before any table was there keeps English.
    WriteBytes(Settings(), "[Settings]\r\nFicheroIdioma=Tcomp_en.lng\r\n");
    platform::SettingsStore settings("TCOMP");
    ASSERT_TRUE(InstallModelTable(settings, Shipped().string()));
    // The shipped file says Tcomp.lng, so this shows that installing adds the models without
    // replacing a setting the user already has.
    EXPECT_EQ("Tcomp_en.lng", settings.GetString("Settings", "FicheroIdioma"));
    EXPECT_EQ(2u, LoadModelTable(settings).size());

    const std::string own = "[Settings]\r\nModelos=1\r\n[Modelo00]\r\nAlias_0=MINE\r\n";
    WriteBytes(Settings(), own);
    // Opened after the file was rewritten, so the store starts from the user's own table.
    platform::SettingsStore mine("TCOMP");
    ASSERT_TRUE(InstallModelTable(mine, Shipped().string()));
    // Compared byte for byte: even a rewrite with the same settings in another layout would fail.
    EXPECT_EQ(own, ReadBytes(Settings()));
}

TEST_F(ModelTableInstall, MissingShippedTableFailsNamingItAndWritesNothing) {
    fs::remove(Shipped());
    platform::SettingsStore settings("TCOMP");
    const platform::Result result = InstallModelTable(settings, Shipped().string());
    EXPECT_FALSE(result);
    // The path may stand in either part of the result, so both are searched together.
    EXPECT_NE(std::string::npos, (result.key + result.detail).find(Shipped().string()));
    // A settings file left behind by a failed install could pass for a finished one at the next
    // start.
    EXPECT_FALSE(fs::exists(Settings()));
}

}  // namespace
}  // namespace tavo::compiler::testing
