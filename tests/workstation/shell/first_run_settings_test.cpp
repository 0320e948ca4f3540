/*
 * Checks how the choices of the first run are saved. SaveFirstRunSettings replaces the line after
 * each header it knows in the INI file and, for one of the three offered languages, copies the
 * matching tool language file over default.lng. The copy comes before the INI is written, so a
 * failed copy leaves the INI as it was. A missing source file is no failure: it gives three beeps
 * and the save goes on.
 */
#include "workstation/shell/first_run_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/message_box.h"

namespace tavo::shell {
namespace {

// Builds a settings folder for each test and counts beeps in place of sounding them. The tools
// folder is only named here; tests that need it create it, and its absence is a case of its own.
class FirstRunSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_first_run_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        files_.programIni = (dir_ / "Tvisual30.INI").string();
        files_.toolsFolder = (dir_ / "PC_TOOLS").string();
        // The handler is shared by the whole process and the lambda holds this fixture's address,
        // so TearDown has to put the previous one back before the object is gone.
        previousBeep_ = platform::SetBeepHandler([this] { ++beeps_; });
    }
    void TearDown() override {
        platform::SetBeepHandler(previousBeep_);
        std::filesystem::remove_all(dir_);
    }
    std::string Read(const std::string& path) const {
        std::string bytes;
        platform::ReadWholeFile(path, bytes, platform::kSettingsFileLimit);
        return bytes;
    }
    // Each file contains its own name, which lets a test see from default.lng which one was
    // copied.
    void ShipToolLanguages() {
        std::filesystem::create_directories(files_.toolsFolder);
        for (const char* name : {"castella.lng", "frances.lng", "english.lng"}) {
            // A failed ASSERT in a helper leaves the helper, not the test that called it.
            ASSERT_TRUE(platform::WriteFileAtomic(files_.toolsFolder + "/" + name, std::string("file ") + name + "\r\n"));
        }
    }
    // The typed file name is filled in for every option, so the tests also show that it is ignored
    // unless no option is chosen.
    FirstRunChoice Choice(int option) const {
        FirstRunChoice choice;
        choice.toolsDirectory = "/opt/tavo/PC_TOOLS/";
        choice.programsDirectory = "/home/tec/Prg/";
        choice.languageOption = option;
        choice.otherLanguageFile = "Mio.LNG";
        return choice;
    }

    std::filesystem::path dir_;
    FirstRunFiles files_;
    int beeps_ = 0;
    std::function<void()> previousBeep_;
};

struct RewriteCase {
    const char* name;
    const char* before;
    int option;
    const char* after;
};

// Each value is the line after its header; headers are compared upper-cased.
const RewriteCase kRewrites[] = {
    {"every value replaced, other lines kept",
     "[PATHTSETUPTSENDTCOMP]\r\nold\r\n[PATHPROGRAMS]\r\nold\r\n[NOMTSEND]\r\nTSEND\r\n[IDIOMA]\r\n\r\n[X]\r\n1-2-3\r\n", 2,
     "[PATHTSETUPTSENDTCOMP]\r\n/opt/tavo/PC_TOOLS/\r\n[PATHPROGRAMS]\r\n/home/tec/Prg/\r\n[NOMTSEND]\r\nTSEND\r\n"
     "[IDIOMA]\r\nTAVOvisualEn.LNG\r\n[X]\r\n1-2-3\r\n"},
    {"a header in lower case is recognised", "[idioma]\r\n\r\n[PathPrograms]\r\nx\r\n", 1,
     "[idioma]\r\nTAVOvisualFr.LNG\r\n[PathPrograms]\r\n/home/tec/Prg/\r\n"},
    {"a header with a trailing blank is not", "[IDIOMA] \r\nkept\r\n[PATHPROGRAMS] \r\nkept too\r\n", 0,
     "[IDIOMA] \r\nkept\r\n[PATHPROGRAMS] \r\nkept too\r\n"},
    {"[IDIOMA] as the last line has no value to replace", "[PATHPROGRAMS]\r\nx\r\n[IDIOMA]", 0,
     "[PATHPROGRAMS]\r\n/home/tec/Prg/\r\n[IDIOMA]\r\n"},
    {"no option: the typed name", "[IDIOMA]\r\nTAVOvisualSp.LNG\r\n", kNoLanguageOption, "[IDIOMA]\r\nMio.LNG\r\n"},
    {"a file of bare line feeds keeps them", "[IDIOMA]\n\n[Z]\nz\n", 0, "[IDIOMA]\nTAVOvisualSp.LNG\n[Z]\nz\n"},
    {"Windows-1252 bytes pass unchanged", "[PANEL]\r\nPerif\xE9rico \xB7 \xC0\r\n[IDIOMA]\r\n\r\n", 0,
     "[PANEL]\r\nPerif\xE9rico \xB7 \xC0\r\n[IDIOMA]\r\nTAVOvisualSp.LNG\r\n"},
    {"a value line equal to a header is a value", "[IDIOMA]\r\n[IDIOMA]\r\nx\r\n", 0,
     "[IDIOMA]\r\nTAVOvisualSp.LNG\r\nTAVOvisualSp.LNG\r\n"},
};

TEST_F(FirstRunSettingsTest, RewritesTheValuesAfterTheirHeadersAndKeepsEveryOtherLine) {
    // The options 0 to 2 copy a language file; without these files the calls would beep and the
    // count at the end would not be 0.
    ShipToolLanguages();
    // In the last case the second line plays both parts. It is replaced as the value of the first
    // header, and by its old text it is also the header of the third line, so "x" is replaced too.
    for (const RewriteCase& c : kRewrites) {
        ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, c.before));
        std::string language = "before";
        ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(c.option), language)) << c.name;
        EXPECT_EQ(Read(files_.programIni), c.after) << c.name;
    }
    EXPECT_EQ(beeps_, 0);
}

TEST_F(FirstRunSettingsTest, AKnownLanguageReplacesTheToolsDefaultLanguageFile) {
    ShipToolLanguages();
    ASSERT_TRUE(platform::WriteFileAtomic(files_.toolsFolder + "/default.lng", "old default\r\n"));
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, "[IDIOMA]\r\n\r\n"));
    std::string language;
    ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(1), language));
    // Two different files are involved: the program's own language file is returned and written to
    // the INI, while the tools get frances.lng as their default.
    EXPECT_EQ(language, "TAVOvisualFr.LNG");
    EXPECT_EQ(Read(files_.toolsFolder + "/default.lng"), "file frances.lng\r\n");
    EXPECT_EQ(Read(files_.toolsFolder + "/frances.lng"), "file frances.lng\r\n") << "the source stays";

    // A typed language copies nothing; without an [IDIOMA] value line
    // neither does an option.
    ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(kNoLanguageOption), language));
    EXPECT_EQ(language, "Mio.LNG");
    EXPECT_EQ(Read(files_.toolsFolder + "/default.lng"), "file frances.lng\r\n");
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, "[PATHPROGRAMS]\r\nx\r\n[IDIOMA]"));
    // [IDIOMA] is the last line and has no value line, so option 2 does not copy english.lng and
    // the French default stays.
    ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(2), language));
    EXPECT_EQ(Read(files_.toolsFolder + "/default.lng"), "file frances.lng\r\n");
}

TEST_F(FirstRunSettingsTest, WithoutAToolsFolderItBeepsThreeTimesAndStillWritesTheIni) {
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, "[IDIOMA]\r\n\r\n"));
    std::string language;
    ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(2), language));
    // The beeps are the only sign of the missing folder; the result reports success and the
    // language is still set.
    EXPECT_EQ(beeps_, 3);
    EXPECT_EQ(language, "TAVOvisualEn.LNG");
    EXPECT_EQ(Read(files_.programIni), "[IDIOMA]\r\nTAVOvisualEn.LNG\r\n");
    EXPECT_FALSE(std::filesystem::exists(files_.toolsFolder));
}

// The tool folder of an installation holds the tools but no common tool
// language files: nothing to replace, as without the folder.
TEST_F(FirstRunSettingsTest, AToolsFolderWithoutTheLanguageFileIsLikeNoFolder) {
    // The folder exists but is empty, so the copy finds no source. The outcome must equal that of
    // the test before.
    std::filesystem::create_directories(files_.toolsFolder);
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, "[PATHPROGRAMS]\r\nold\r\n[IDIOMA]\r\n\r\n"));
    std::string language = "TAVOvisualSp.LNG";
    ASSERT_TRUE(SaveFirstRunSettings(files_, Choice(0), language));
    EXPECT_EQ(beeps_, 3);
    EXPECT_EQ(language, "TAVOvisualSp.LNG");
    EXPECT_EQ(Read(files_.programIni), "[PATHPROGRAMS]\r\n/home/tec/Prg/\r\n[IDIOMA]\r\nTAVOvisualSp.LNG\r\n");
    // The attempt must not leave an empty default.lng behind.
    EXPECT_FALSE(std::filesystem::exists(files_.toolsFolder + "/default.lng"));
}

TEST_F(FirstRunSettingsTest, ACopyThatFailsEndsTheSaveAndKeepsTheIni) {
    ShipToolLanguages();
    // Something in the way of "default.lng".
    std::filesystem::create_directories(files_.toolsFolder + "/default.lng/x");
    const std::string before = "[PATHPROGRAMS]\r\nold\r\n[IDIOMA]\r\n\r\n";
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, before));
    std::string language = "TAVOvisualSp.LNG";
    const platform::Result saved = SaveFirstRunSettings(files_, Choice(0), language);
    ASSERT_FALSE(saved);
    // The file and the system's cause, for the dialog to word.
    EXPECT_NE(saved.detail.find("default.lng"), std::string::npos) << saved.detail;
    EXPECT_NE(saved.errorNumber, 0);
    // The programs path is still the old one as well: the INI is changed as a whole or not at all.
    EXPECT_EQ(Read(files_.programIni), before);
    EXPECT_EQ(language, "TAVOvisualSp.LNG");
    EXPECT_EQ(beeps_, 0);
}

TEST_F(FirstRunSettingsTest, AMissingIniFileIsReportedAndNothingIsWritten) {
    std::string language;
    const platform::Result saved = SaveFirstRunSettings(files_, Choice(0), language);
    ASSERT_FALSE(saved);
    // The file name is part of the message key itself, and no new INI is created in place of the
    // missing one.
    EXPECT_NE(saved.key.find("Tvisual30.INI"), std::string::npos) << saved.key;
    EXPECT_FALSE(std::filesystem::exists(files_.programIni));
}

TEST_F(FirstRunSettingsTest, AnIniThatCannotBeReplacedKeepsItsContent) {
    ShipToolLanguages();
    const std::string before = "[IDIOMA]\r\n\r\n";
    ASSERT_TRUE(platform::WriteFileAtomic(files_.programIni, before));
    // Without write permission on the folder the INI cannot be replaced, though it can still be
    // read. The tools folder below has its own permissions, so the language copy still succeeds
    // and the failure comes from the INI.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::string language;
    const platform::Result saved = SaveFirstRunSettings(files_, Choice(0), language);
    // Restored before the first check that can end the test, because TearDown could not empty a
    // read-only folder.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    // The permission bits do not stop root, so the save would succeed and prove nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    ASSERT_FALSE(saved);
    EXPECT_EQ(Read(files_.programIni), before);
}

TEST(FirstRunLanguageTest, OptionsFollowTheShippedLanguageFilesExactly) {
    EXPECT_EQ(LanguageOption("TAVOvisualSp.LNG"), 0);
    EXPECT_EQ(LanguageOption("TAVOvisualFr.LNG"), 1);
    EXPECT_EQ(LanguageOption("TAVOvisualEn.LNG"), 2);
    // Names are compared exactly: a single trailing blank already makes a file an unknown
    // language.
    for (const char* other : {"tvisual_es.lng", "", "Mio.LNG", "TAVOvisualSp.LNG "}) {
        EXPECT_EQ(LanguageOption(other), kNoLanguageOption) << other;
    }
}

TEST(FirstRunLanguageTest, AFolderThatLosesTheFocusEndsInASeparator) {
    // A separator of either kind, "/" or "\", counts as present and is not doubled. An empty text
    // becomes "/".
    const std::pair<const char*, const char*> cases[] = {
        {"/opt/tavo", "/opt/tavo/"}, {"/opt/tavo/", "/opt/tavo/"}, {"C:\\TAVO\\", "C:\\TAVO\\"}, {"", "/"}};
    for (const auto& [typed, kept] : cases) EXPECT_EQ(WithFinalSeparator(typed), kept) << typed;
}

}  // namespace
}  // namespace tavo::shell
