/*
 * Exercises the settings dialog against a small installation made in a temporary folder: a program
 * INI, a PC_TOOLS folder and three tools language files. The dialog works on the fixture's ini_
 * through a pointer, so a save is checked in three places: the INI on disk, the ini_ structure and
 * the copied default.lng. The value of LanguageSet decides whether a successful save closes the
 * dialog. The last test runs once for each shipped language and checks title and look.
 */
#include "workstation/shell/widgets/frm_parametros.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/support/event_loop_wait.h"
#include "tests/workstation/shell/widgets/dialog_test_support.h"
#include "workstation/core/language_file.h"
#include "workstation/shell/first_run_settings.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;

class FrmParametrosTest : public testing_support::ShellDialogTest {
protected:
    FrmParametrosTest() : ShellDialogTest("parametros") {}
    void SetUp() override {
        // Has to come first, since the folder dir_ used below belongs to the base fixture.
        ShellDialogTest::SetUp();
        std::filesystem::create_directories(dir_ / "PC_TOOLS");
        for (const char* name : {"castella.lng", "frances.lng", "english.lng"}) {
            // Each file contains its own name, so the contents of the copied default.lng tell
            // which one it came from.
            platform::WriteFileAtomic((dir_ / "PC_TOOLS" / name).string(), name);
        }
        iniPath_ = (dir_ / "Tvisual30.INI").string();
        platform::WriteFileAtomic(iniPath_, "[PATHTSETUPTSENDTCOMP]\r\nPC_TOOLS\r\n[PATHPROGRAMS]\r\nPrg\r\n[IDIOMA]\r\n\r\n");
        // Filled in by hand to match the INI just written; the dialog receives this structure and
        // the path, and the tests change single fields before building it.
        ini_.ToolsPath = "PC_TOOLS";
        ini_.ProgramsPath = "Prg";
    }
    FrmParametros::Context Context(const std::string& languagePath = {}) {
        FrmParametros::Context context;
        context.ini = &ini_;
        context.programIniPath = iniPath_;
        context.programFolder = dir_.string();
        if (!languagePath.empty()) {
            // The path is captured by value because the function is kept in the context after this
            // call has returned. ASSERT_TRUE needs a function returning void, which this one is.
            context.applyLanguage = [languagePath](QObject& w) { ASSERT_TRUE(core::ApplyLanguageFile(w, languagePath)); };
        }
        return context;
    }
    std::string Ini() const {
        std::string bytes;
        platform::ReadWholeFile(iniPath_, bytes, platform::kSettingsFileLimit);
        return bytes;
    }

    std::string iniPath_;
    core::ProgramIni ini_;
};

// The relative Prg is shown as a full path with a final separator, while PC_TOOLS is shown as
// written. The three shipped names select options 0, 1 and 2; another name, such as
// tvisual_en.lng, selects none and appears in the text box.
TEST_F(FrmParametrosTest, OffersTheInstallationsWorkFolderTheToolsFolderAndTheLanguageSet) {
    const std::pair<const char*, int> cases[] = {
        {"TAVOvisualSp.LNG", 0}, {"TAVOvisualFr.LNG", 1}, {"TAVOvisualEn.LNG", 2}, {"tvisual_en.lng", -1}, {"", -1}};
    for (const auto& [language, option] : cases) {
        ini_.LanguageFile = language;
        FrmParametros dialog(Context());
        EXPECT_EQ(dialog.TDirectorioTrabajo->text().toStdString(), dir_.string() + "/Prg/");
        EXPECT_EQ(dialog.TDirectorioUtilidades->text(), "PC_TOOLS");
        EXPECT_EQ(dialog.SelectedLanguage(), option) << language;
        EXPECT_EQ(dialog.TIdioma->text().toStdString(), option == -1 ? language : "") << language;
    }
}

TEST_F(FrmParametrosTest, AFolderBoxThatLosesTheFocusGetsItsFinalSeparator) {
    FrmParametros dialog(Context());
    dialog.show();
    dialog.activateWindow();
    // Focus changes are delivered to an active window, so the test waits for that before moving
    // between the boxes.
    ASSERT_TRUE(WaitUntil([&] { return dialog.isActiveWindow(); }));
    dialog.TDirectorioUtilidades->setFocus();
    dialog.TDirectorioUtilidades->setText("/opt/tavo/tools");
    dialog.TDirectorioTrabajo->setFocus();
    EXPECT_TRUE(WaitUntil([&] { return dialog.TDirectorioUtilidades->text() == "/opt/tavo/tools/"; }));
    // An emptied box is no exception: it becomes a lone "/".
    dialog.TDirectorioTrabajo->clear();
    dialog.TIdioma->setFocus();
    EXPECT_TRUE(WaitUntil([&] { return dialog.TDirectorioTrabajo->text() == "/"; }));
}

TEST_F(FrmParametrosTest, AFirstRunSaveWritesTheIniCopiesTheToolsLanguageAndStaysOpen) {
    FrmParametros dialog(Context());
    dialog.show();
    // Typed without a final separator; the saved value has one.
    dialog.TDirectorioUtilidades->setText("/opt/tavo/PC_TOOLS");
    dialog.OptIdioma[1]->click();
    dialog.BGuardar->click();
    EXPECT_EQ(messages_, std::vector<std::string>{});
    const std::string work = dir_.string() + "/Prg/";
    EXPECT_EQ(Ini(), "[PATHTSETUPTSENDTCOMP]\r\n/opt/tavo/PC_TOOLS/\r\n[PATHPROGRAMS]\r\n" + work +
                         "\r\n[IDIOMA]\r\nTAVOvisualFr.LNG\r\n");
    std::string copied;
    // The copy lands in the PC_TOOLS folder of the installation, although the box now names a
    // different folder.
    ASSERT_TRUE(platform::ReadWholeFile((dir_ / "PC_TOOLS" / "default.lng").string(), copied, 100));
    EXPECT_EQ(copied, "frances.lng");
    EXPECT_EQ(ini_.ToolsPath, "/opt/tavo/PC_TOOLS/");
    EXPECT_EQ(ini_.ProgramsPath, work);
    EXPECT_EQ(ini_.LanguageFile, "TAVOvisualFr.LNG");
    EXPECT_FALSE(ini_.LanguageSet);
    EXPECT_TRUE(dialog.isVisible()) << "a first run keeps the dialog open";
    dialog.bCancelar->click();
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FrmParametrosTest, WithALanguageSetASaveClosesTheDialog) {
    ini_.LanguageSet = true;
    ini_.LanguageFile = "TAVOvisualSp.LNG";
    FrmParametros dialog(Context(testing_support::ShippedLanguage("TAVOvisualSp.LNG")));
    dialog.show();
    // With no option selected, the name in the text box is the one that is saved.
    dialog.SelectLanguage(kNoLanguageOption);
    dialog.TIdioma->setText("Propio.LNG");
    dialog.BGuardar->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(ini_.LanguageFile, "Propio.LNG");
    EXPECT_NE(Ini().find("[IDIOMA]\r\nPropio.LNG\r\n"), std::string::npos);
}

// A folder with something in it cannot be replaced by a file, so copying the tools language fails.
// The INI and ini_ must then both keep their old values, which means neither may be changed ahead
// of that copy.
TEST_F(FrmParametrosTest, AFailedSaveSaysWhyAndChangesNothing) {
    // Something in the way of the tools' "default.lng".
    std::filesystem::create_directories(dir_ / "PC_TOOLS" / "default.lng" / "x");
    const std::string before = Ini();
    FrmParametros dialog(Context());
    dialog.show();
    dialog.OptIdioma[2]->click();
    dialog.BGuardar->click();
    ASSERT_EQ(messages_.size(), 1u);
    // rfind with position 0 matches only at the start, so this asks for a message beginning with
    // these words.
    EXPECT_EQ(messages_[0].rfind("No se ha guardado: ", 0), 0u) << "why, in the user's words: " << messages_[0];
    EXPECT_NE(messages_[0].find("default.lng"), std::string::npos) << messages_[0];
    EXPECT_EQ(Ini(), before);
    EXPECT_EQ(ini_.ToolsPath, "PC_TOOLS");
    EXPECT_EQ(ini_.ProgramsPath, "Prg");
    EXPECT_TRUE(dialog.isVisible());
}

class FrmParametrosLook : public FrmParametrosTest, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(FrmParametrosLook, TextsComeFromTheLanguageFile) {
    const auto [file, title] = GetParam();
    ini_.LanguageSet = true;
    ini_.LanguageFile = file;
    FrmParametros dialog(Context(testing_support::ShippedLanguage(file)));
    dialog.show();
    EXPECT_EQ(dialog.windowTitle().toStdString(), title);
    testing_support::CheckLook(dialog, file, "parametros");
}

// The titles are UTF-8, as toStdString() returns them. The name function is needed because test
// names may not contain the dot of the file name.
INSTANTIATE_TEST_SUITE_P(ShippedLanguages, FrmParametrosLook,
                         ::testing::Values(std::make_pair("TAVOvisualSp.LNG", "Par\xC3\xA1metros"),
                                           std::make_pair("TAVOvisualEn.LNG", "Settings"),
                                           std::make_pair("TAVOvisualFr.LNG", "Param\xC3\xA8tres")),
                         [](const auto& info) { return testing_support::LanguageCaseName(info.param.first); });

}  // namespace
}  // namespace tavo::shell
