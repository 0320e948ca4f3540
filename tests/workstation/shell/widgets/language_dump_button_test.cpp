// The hidden strip's "Genera TXT Idioma": every loaded window with its
// controls' current texts appended to TAVOvisualSpanish.LNG in the
// workstation's folder, a file that reads back as a language file.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "tests/workstation/shell/widgets/dialog_test_support.h"
#include "workstation/core/language_file.h"
#include "workstation/shell/widgets/frm_a_rao_de.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

// Each test starts with a main window that has already run MDIForm_Load. The context's
// programFolder is dir_, which is also where DumpPath looks, so the dump the button writes and the
// file the tests read are the same one.
class LanguageDumpButtonTest : public testing_support::ShellDialogTest {
protected:
    LanguageDumpButtonTest() : ShellDialogTest("dump_button") {}
    void SetUp() override {
        ShellDialogTest::SetUp();
        settings_ = std::make_unique<platform::SettingsStore>("Tvisual30");
        main_ = NewMain();
    }
    void TearDown() override {
        // The window goes first: its context holds plain pointers to settings_, modem_ and flags_,
        // which must outlive it.
        main_.reset();
        ShellDialogTest::TearDown();
    }
    // Builds one more window over the same settings and flags. SetUp uses it for main_, and the
    // read-back test calls it again to get a window that still has its designed texts.
    std::unique_ptr<MDITAVOvisual> NewMain() {
        MDITAVOvisual::Context context;
        context.programIniPath = (dir_ / "Tvisual30.INI").string();
        context.settings = settings_.get();
        context.modem = &modem_;
        context.flags = &flags_;
        context.programFolder = dir_.string();
        auto main = std::make_unique<MDITAVOvisual>(context);
        main->MDIForm_Load();
        return main;
    }
    // The result of the read is dropped, so a dump that was not written shows up only in the
    // checks on the returned text.
    std::string Dump() const {
        std::string bytes;
        platform::ReadWholeFile(DumpPath(), bytes, platform::kDefinitionFileLimit);
        return bytes;
    }
    std::string DumpPath() const { return (dir_ / "TAVOvisualSpanish.LNG").string(); }
    void Click() { main_->findChild<QPushButton*>("BIdioma")->click(); }

    std::unique_ptr<platform::SettingsStore> settings_;
    core::ModemFlags modem_;
    core::WorkstationFlags flags_;
    std::unique_ptr<MDITAVOvisual> main_;
};

// Matches a whole line, with a line break on both sides. "MPRG1->" is therefore found only when
// nothing follows the arrow, and the first line of a dump is not found at all, because no break
// precedes it.
bool Has(const std::string& text, const std::string& line) { return text.find("\r\n" + line + "\r\n") != std::string::npos; }

TEST_F(LanguageDumpButtonTest, ListsEveryLoadedWindowAndAppendsAtEveryClick) {
    main_->Editor();  // loaded, not shown
    main_->findChild<QLabel*>("LblEquipo")->setText("Reloj\nEquipo");
    Click();
    const std::string once = Dump();
    // rfind with position 0 can match only at the start, so this is a prefix test.
    ASSERT_EQ(once.rfind("MDITAVOvisual.->TAVOvisual [ver 2.0.1]\r\n", 0), 0u) << "the main window comes first";
    EXPECT_TRUE(Has(once, "MDITAVOvisual.MArchivo->&Archivo"));
    EXPECT_TRUE(Has(once, "MDITAVOvisual.MSalir->&Salir"));
    EXPECT_TRUE(Has(once, "MDITAVOvisual.BIdioma->Genera TXT Idioma"));
    EXPECT_TRUE(Has(once, "MDITAVOvisual.LblRellotge(3)->Horari"));
    EXPECT_TRUE(Has(once, "MDITAVOvisual.LblEquipo->Reloj\\nEquipo")) << "one line, its break written as \\n";
    // The dump holds one byte per character: F3 is the accented o. What stands before $TP is the
    // tool tip, as the read-back test shows when it finds this text there.
    EXPECT_TRUE(Has(once, "MDITAVOvisual.Colgar->Colgar linea telef\xF3nica$TP"));
    EXPECT_TRUE(Has(once, "MDITAVOvisual.MPRG1->")) << "an empty caption";
    EXPECT_EQ(once.find("MDITAVOvisual.PictShNo"), std::string::npos) << "a picture has no caption";
    EXPECT_EQ(once.find("MDITAVOvisual.TNomPRG"), std::string::npos) << "a text box has no caption";
    EXPECT_NE(once.find("\r\nFrmEditor.->"), std::string::npos) << "the editor is loaded";
    EXPECT_EQ(once.find("FrmARaoDe"), std::string::npos) << "a closed window is not";

    {
        // A dialog that is open at the time is in the list.
        FrmARaoDe about(*settings_, {});
        about.show();
        Click();
    }
    const std::string twice = Dump();
    // The prefix also proves that the open dialog did not disturb the main window's lines: its own
    // lines come after the repeated list.
    ASSERT_EQ(twice.rfind(once + once, 0), 0u) << "the second list follows the first unchanged";
    EXPECT_NE(twice.find("\r\nFrmARaoDe.cmdOK->Aceptar\r\n", once.size()), std::string::npos);
    EXPECT_EQ(messages_, std::vector<std::string>{});
}

TEST_F(LanguageDumpButtonTest, TheDumpReadsBackOntoAFreshWindow) {
    main_->findChild<QLabel*>("LblEquipo")->setText("Reloj\nEquipo");
    // Differs from the designed "&Salir", so the fresh window can show it only by having read the
    // file.
    main_->Item("MSalir")->setText("&Terminar");
    Click();
    std::unique_ptr<MDITAVOvisual> fresh = NewMain();
    ASSERT_TRUE(core::ApplyLanguageFile(*fresh, DumpPath()));
    EXPECT_EQ(fresh->Item("MSalir")->text(), "&Terminar");
    // Carriage returns are dropped before comparing, so the break may come back as CR LF or as a
    // bare LF.
    EXPECT_EQ(fresh->findChild<QLabel*>("LblEquipo")->text().remove('\r'), "Reloj\nEquipo");
    EXPECT_EQ(fresh->Item("Colgar")->toolTip(), QString::fromUtf8("Colgar linea telefónica"));
}

TEST_F(LanguageDumpButtonTest, AFileThatCannotBeOpenedIsReported) {
    // A folder cannot be opened for writing whatever rights the user has, so the failure also
    // happens when the tests run as root.
    std::filesystem::create_directories(DumpPath());  // a folder in its place
    Click();
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_NE(messages_[0].find("TAVOvisualSpanish.LNG"), std::string::npos) << messages_[0];
    EXPECT_TRUE(std::filesystem::is_empty(DumpPath()));
}

}  // namespace
}  // namespace tavo::shell
