/*
 * Loads, saves and deletes named window sets, through the dialog and through the free functions
 * behind it, and compares the set file byte for byte. Each test starts from kFile and a fresh main
 * window; a load turns lines of the file into monitoring windows and telegrams, and a save turns
 * the windows back into lines. Message boxes never open: a handler records their text and returns
 * the answer the test has chosen. Windows have to be loaded and shown before their geometry is
 * changed and saved.
 */
#include "workstation/monitor/widgets/frm_grava_config_forms.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/message_labels.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/monitor/window_set_file.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::monitor {
namespace {

using testing_support::WorkstationEnvironment;

// The window-set file before each test: the header in capitals, a set
// directly followed by another header, and a last set without a closing line.
const char* const kFile =
    "[LINEA1]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_RELAYS-0-7|S|Reles|PRG-/|E2P-N|/|N\r\n"
    "36|P01|T0|L3600|H3000|W3600|REG_INTEGERS-0-3|N|Enteros|PRG-/|E2P-N|/|N\r\n"
    "\r\n"
    "[Vacia]\r\n"
    "[Horno]\r\n"
    "72|P02|T0|L0|H3000|W3600|TIM-400-401|S|Tiempos|PRG-HORNO|E2P-N|/|N\r\n";

class WindowSetDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.Write("TvisualDef.INI", kFile);
        shell::MDITAVOvisual::Context context;
        context.programIniPath = env_.SystemFile("Tvisual30.INI");
        main_ = std::make_unique<shell::MDITAVOvisual>(context);
        // The handler captures this fixture and reads answer_ at each call, so a test can change
        // the reply between two clicks.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            return answer_;
        });
    }
    void TearDown() override {
        // The handler must not outlive the fixture it points to, so the previous one is put back
        // before the next test can raise a message.
        platform::SetMessageHandler(previous_);
        main_.reset();
    }
    void Type(FrmGravaConfigForms& dialog, const char* name, const QString& text) {
        // setText emits textChanged but not textEdited, and a validator does not filter it, so
        // this stands for a finished entry and not for single keystrokes.
        dialog.findChild<QLineEdit*>(name)->setText(text);
    }
    // click() does nothing on a disabled button, so the result also depends on the name typed
    // before it.
    void Click(FrmGravaConfigForms& dialog, const char* button) { dialog.findChild<QPushButton*>(button)->click(); }
    // Loads a set through the dialog and shows its windows.
    void LoadAndShow(const char* name) {
        FrmGravaConfigForms loader(*main_, false);
        Type(loader, "TNom", name);
        Click(loader, "BCarrega");
        main_->ShowMonitoringWindows();
    }

    // Declared before main_, so it is destroyed after it and the main window's files exist as long
    // as the window does.
    WorkstationEnvironment env_;
    std::unique_ptr<shell::MDITAVOvisual> main_;
    std::vector<std::string> messages_;
    platform::MsgAnswer answer_ = platform::MsgAnswer::Ok;
    platform::MessageHandler previous_;
};

TEST_F(WindowSetDialogTest, LoadsASetWhateverTheCaseWithTheTypedPeripheral) {
    FrmGravaConfigForms dialog(*main_, false);
    auto* names = dialog.findChild<QListWidget*>("LNoms");
    // The set without windows counts too: LINEA1, Vacia and Horno, in the order of the file.
    ASSERT_EQ(names->count(), 3);
    EXPECT_EQ(names->item(2)->text(), "Horno");
    Type(dialog, "TNom", "linea1");
    // The typed 7 takes the place of the file's P01 and is padded to two digits, which is why the
    // telegrams below start with /07.
    Type(dialog, "TPeriferico", "7");
    Click(dialog, "BCarrega");
    EXPECT_TRUE(dialog.Loaded());
    ASSERT_EQ(main_->MonitoringWindows().size(), 2u);
    const core::TelegramLists& lists = main_->Lists();
    ASSERT_EQ(lists.CyclicList.size(), 2u);
    // 07 + 16 + 00 + 00 + 08 = 0x25
    EXPECT_EQ(lists.CyclicList[0].Telegram, "/0716000008" "25;");
    EXPECT_FALSE(lists.CyclicList[0].NotMonitored);
    EXPECT_TRUE(lists.CyclicList[1].NotMonitored) << "a window saved unpolled";
    // The queue holds one-time requests. Entry 1 is the model query, with 07 + 10 = 0x17 as its
    // checksum; entry 2 shows that a window saved with N, though not polled, is still read once.
    ASSERT_EQ(lists.OneShotQueue.size(), 3u);
    EXPECT_EQ(lists.OneShotQueue[1].Telegram, "/0710" "17;");
    EXPECT_EQ(lists.OneShotQueue[2].Caption, "Enteros");
    // The title takes the name as typed, not in the capitals of the file's header.
    EXPECT_EQ(main_->windowTitle(), "TAVOvisual [linea1]");

    // Loading the same set again gives the same windows, not twice as many.
    FrmGravaConfigForms again(*main_, false);
    Type(again, "TNom", "LINEA1");
    Click(again, "BCarrega");
    EXPECT_EQ(main_->MonitoringWindows().size(), 2u);
    EXPECT_EQ(main_->Lists().CyclicList.size(), 2u);
}

TEST_F(WindowSetDialogTest, AnUnknownSetIsReportedAndTheDialogStays) {
    FrmGravaConfigForms dialog(*main_, false);
    Type(dialog, "TNom", "Nada");
    Click(dialog, "BCarrega");
    EXPECT_FALSE(dialog.Loaded());
    EXPECT_EQ(messages_, (std::vector<std::string>{"la plantilla no existe"}));
}

TEST_F(WindowSetDialogTest, SavingOverASetChangesOnlyThatSet) {
    LoadAndShow("Horno");
    ASSERT_EQ(main_->MonitoringWindows().size(), 1u);
    FrmDades* window = main_->MonitoringWindows().front();
    // setGeometry takes x, y, width and height in pixels, and the file holds 15 units to the
    // pixel: 40 gives T600, 20 gives L300, 200 gives H3000 and 300 gives W4500.
    window->parentWidget()->setGeometry(20, 40, 300, 200);
    QLineEdit* first = window->findChild<QLineEdit*>("TRegDown");
    first->setText("410");
    // Return applies the typed register. The window keeps its count of two, so 400-401 becomes
    // 410-411 in the saved line.
    QTest::keyClick(first, Qt::Key_Return);

    FrmGravaConfigForms dialog(*main_, false);
    Type(dialog, "TNom", "HORNO");
    Click(dialog, "BGrava");
    // HORNO finds the set whatever the case, and the header keeps its spelling from the file. The
    // lines of the other sets stay as they were, and the saved set now ends with an empty line
    // that kFile did not have.
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"),
              "[LINEA1]\r\n"
              "36|P01|T0|L0|H3000|W3600|REG_RELAYS-0-7|S|Reles|PRG-/|E2P-N|/|N\r\n"
              "36|P01|T0|L3600|H3000|W3600|REG_INTEGERS-0-3|N|Enteros|PRG-/|E2P-N|/|N\r\n"
              "\r\n"
              "[Vacia]\r\n"
              "[Horno]\r\n"
              "72|P02|T600|L300|H3000|W4500|TIM-410-411|S|Tiempos|PRG-HORNO|E2P-N|/|N\r\n"
              "\r\n");
    EXPECT_EQ(main_->windowTitle(), "TAVOvisual [Horno]") << "saving over a set keeps the loaded name";
}

// The shipped sets hold places that are no whole pixel (L3700 is 246.7
// pixels): a set loaded and saved untouched is written back as it was read.
TEST_F(WindowSetDialogTest, ShippedSetsSurviveLoadAndSaveByteForByte) {
    const std::string shipped = WorkstationEnvironment::Shipped("TvisualDef.INI");
    ASSERT_FALSE(shipped.empty());
    env_.Write("TvisualDef.INI", shipped);
    const std::vector<std::string> names = SetNames(platform::SplitLines(shipped));
    ASSERT_GE(names.size(), 3u);
    for (std::string name : names) {
        ASSERT_TRUE(LoadWindowSet(*main_, name, {})) << name;
        main_->ShowMonitoringWindows();
        // A fixed template asks for a name first: the same name again.
        ASSERT_TRUE(GravaConfigForms(*main_, name, {}, [&name](const std::string&) { return name; })) << name;
        // Compared after every set and not once at the end, so a failure names its set and the
        // next round starts from a file known to be unchanged.
        EXPECT_EQ(env_.Bytes("TvisualDef.INI"), shipped) << name;
    }
}

TEST_F(WindowSetDialogTest, SavingUnderANewNameAppendsTheSetAndCreatesAMissingFile) {
    LoadAndShow("Horno");
    // 240 x 200 pixels at 15 units each are W3600 and H3000, so the expected line has the same
    // size as the one loaded.
    main_->MonitoringWindows().front()->parentWidget()->setGeometry(0, 0, 240, 200);
    // Removed only after the load: the windows live on in memory, and the save has to create the
    // file from them alone.
    std::filesystem::remove(env_.SystemFile("TvisualDef.INI"));

    FrmGravaConfigForms dialog(*main_, false);
    Type(dialog, "TNom", "Nuevo");
    Click(dialog, "BGrava");
    // An appended set gets an empty line before its header as well as after its last window, even
    // when it is the first in the file.
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"),
              "\r\n"
              "[Nuevo]\r\n"
              "72|P02|T0|L0|H3000|W3600|TIM-400-401|S|Tiempos|PRG-HORNO|E2P-N|/|N\r\n"
              "\r\n");
    EXPECT_EQ(main_->windowTitle(), "TAVOvisual [Nuevo]");
    // The list follows the file just written, so the sets of the removed file are gone from it.
    EXPECT_EQ(dialog.findChild<QListWidget*>("LNoms")->count(), 1);
}

TEST_F(WindowSetDialogTest, DeletingAsksFirstAndKeepsTheNextSetWhole) {
    FrmGravaConfigForms dialog(*main_, false);
    Type(dialog, "TNom", "linea1");
    answer_ = platform::MsgAnswer::No;
    Click(dialog, "BElimina");
    // With No as the answer the file must be untouched; the same button is then clicked again with
    // Yes, with the name still in the box.
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"), kFile);
    answer_ = platform::MsgAnswer::Yes;
    Click(dialog, "BElimina");
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"),
              "[Vacia]\r\n"
              "[Horno]\r\n"
              "72|P02|T0|L0|H3000|W3600|TIM-400-401|S|Tiempos|PRG-HORNO|E2P-N|/|N\r\n")
        << "a delete writes back the kept lines, and adds no empty line of its own";
    EXPECT_EQ(dialog.findChild<QListWidget*>("LNoms")->count(), 2);
    EXPECT_TRUE(dialog.findChild<QLineEdit*>("TNom")->text().isEmpty());
}

TEST_F(WindowSetDialogTest, FixedTemplatesCanOnlyBeLoaded) {
    FrmGravaConfigForms dialog(*main_, false);
    // kFile has no set called TAVO72, so the buttons depend on the typed name alone and not on
    // whether the set exists.
    Type(dialog, "TNom", "TAVO72");
    EXPECT_TRUE(dialog.findChild<QPushButton*>("BCarrega")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("BGrava")->isEnabled());
    EXPECT_FALSE(dialog.findChild<QPushButton*>("BElimina")->isEnabled());
    Type(dialog, "TNom", "");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("BCarrega")->isEnabled());

    // Saving through another window under a template's name asks for a name;
    // no answer saves nothing.
    std::string name = "TAVO72";
    EXPECT_FALSE(GravaConfigForms(*main_, name, {}, [](const std::string&) { return std::string(); }));
    EXPECT_EQ(env_.Bytes("TvisualDef.INI"), kFile);
}

TEST_F(WindowSetDialogTest, LinesThatCannotBeAWindowAreSkippedAndNamed) {
    // Each of the first four lines breaks one rule: P1 is a single digit, 0-300 asks for 301
    // registers where a read carries at most 255, 65540 lies past the last register 65535, and Tx
    // is no number. Only the fifth can become a window.
    env_.Write("TvisualDef.INI",
               "[Malo]\r\n"
               "36|P1|T0|L0|H3000|W3600|REG_RELAYS-0-7|S|Uno|PRG-/|E2P-N|/|N\r\n"
               "36|P01|T0|L0|H3000|W3600|REG_RELAYS-0-300|S|Dos|PRG-/|E2P-N|/|N\r\n"
               "36|P01|T0|L0|H3000|W3600|REG_RELAYS-65530-65540|S|Tres|PRG-/|E2P-N|/|N\r\n"
               "36|P01|Tx|L0|H3000|W3600|REG_RELAYS-0-7|S|Cuatro|PRG-/|E2P-N|/|N\r\n"
               "36|P01|T0|L0|H3000|W3600|REG_RELAYS-0-7|S|Bueno|PRG-/|E2P-N|/|N\r\n");
    FrmGravaConfigForms dialog(*main_, false);
    Type(dialog, "TNom", "Malo");
    Click(dialog, "BCarrega");
    ASSERT_EQ(main_->MonitoringWindows().size(), 1u);
    EXPECT_EQ(main_->MonitoringWindows().front()->Caption(), "Bueno");
    // The skipped lines are gathered in one message, so a damaged set does not raise a box for
    // each line.
    ASSERT_EQ(messages_.size(), 1u);
    // Searching with the separators finds the caption as a field of the quoted line, not as a word
    // elsewhere in the message.
    EXPECT_NE(messages_[0].find("|Uno|"), std::string::npos);
    EXPECT_NE(messages_[0].find("|Cuatro|"), std::string::npos);
    EXPECT_EQ(main_->Lists().CyclicList.size(), 1u);
}

}  // namespace
}  // namespace tavo::monitor
