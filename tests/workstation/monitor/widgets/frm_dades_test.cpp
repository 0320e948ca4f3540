/*
 * Runs the register windows of a loaded window set against simulated controllers. Each test finds
 * its window by caption, sends it keys, clicks or focus events, and checks three places that must
 * agree: the range boxes, the telegram kept for the window, and the lines shown once a reply is
 * in. Windows polled all the time keep their telegram in the engine's cyclic list, while those
 * refreshed by click keep it on their button. The tests also cover how activating a window changes
 * the main window's current controller, and how a list is updated in place.
 */
#include "workstation/monitor/widgets/frm_dades.h"

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>

#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/declaration_scanner.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;
using testing_support::ListLines;

// Gives null for a name that does not exist; callers use the result unchecked.
QLineEdit* Box(FrmDades* window, const char* name) { return window->findChild<QLineEdit*>(name); }

// A set of one window per case, written for the test.
const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_RELAYS-16-23|S|Reles|PRG-PLANTA|E2P-N|/|N\r\n"
    "36|P01|T0|L3700|H3000|W3600|REG_EEPROMF-100-101|N|Eeprom|PRG-/|E2P-S|/|N\r\n"
    "36|P01|T3100|L0|H3000|W5000|REG_Relays-1000-1015|S|E8S8\\n0|PRG-/|E2P-N|8-8|S\r\n"
    "72|P02|T3100|L5100|H3000|W3600|REG_INTEGERS-100-103|S|Enteros72|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class FrmDadesTest : public ::testing::Test {
protected:
    // The set file must be written before the startup runs, because the startup calls
    // LoadWindowSet, which looks for the set "Prueba".
    void SetUp() override {
        ASSERT_TRUE(env_.Started());
        env_.Write("TvisualDef.INI", kSets);
        startup_ = std::make_unique<shell::WorkstationStartup>(
            [](MonitorHost& host) { return LoadWindowSet(host, "Prueba", ""); });
        ASSERT_TRUE(core::RunStartup(*startup_));
        main_ = startup_->MainWindow();
    }
    FrmDades* Window(const std::string& caption) { return FindMonitoringWindow(*main_, caption); }
    // Finds the window's entry in the cyclic list, or null when it has none, as for a window
    // refreshed by click. Callers ask again after each action instead of keeping the pointer.
    const core::TelegramEntry* Entry(const std::string& caption) {
        for (const core::TelegramEntry& e : startup_->Engine()->Lists().CyclicList) {
            if (e.Caption == caption) return &e;
        }
        return nullptr;
    }
    // Declared first so that it is destroyed last: the workstation in startup_ is taken down while
    // its environment still exists.
    WorkstationEnvironment env_;
    std::unique_ptr<shell::WorkstationStartup> startup_;
    // Points to the main window obtained from startup_.
    shell::MDITAVOvisual* main_ = nullptr;
};

TEST_F(FrmDadesTest, RangeKeysMoveTheBlockAndItsTelegram) {
    FrmDades* relays = Window("Reles");
    ASSERT_NE(relays, nullptr);
    QListWidget* list = relays->findChild<QListWidget*>("LRegistres");
    // Page Down moves by the size of the block: 16 to 23 holds 8 registers, so the next block is
    // 24 to 31.
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(Box(relays, "TRegDown")->text(), "24");
    EXPECT_EQ(Box(relays, "TRegUp")->text(), "31");
    // 01 + 16 + 00 + 18 + 08 = 0x37
    EXPECT_EQ(Entry("Reles")->Telegram, "/0116001808" "37;");
    EXPECT_TRUE(WaitUntil([&] { return !ListLines(relays).empty() && ListLines(relays).front() == "24>Off"; }));

    // Typed registers: digits only; Enter applies the first, or the last.
    QLineEdit* first = Box(relays, "TRegDown");
    first->clear();
    QTest::keyClicks(first, "1a2");
    EXPECT_EQ(first->text(), "12");
    // Enter in the first box keeps the size of the block and moves its end: 12 + 7 = 19.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(Box(relays, "TRegUp")->text(), "19");
    QLineEdit* last = Box(relays, "TRegUp");
    last->setText("40");
    // Enter in the last box counts back instead: 40 - 7 = 33.
    QTest::keyClick(last, Qt::Key_Return);
    EXPECT_EQ(first->text(), "33");
    EXPECT_EQ(last->text(), "40");

    // Below register 0 and past register 65535 the block stays where it is.
    first->setText("0");
    QTest::keyClick(first, Qt::Key_Return);
    // Kept to show that the refused moves below leave the telegram as it was, not just the boxes.
    const std::string atZero = Entry("Reles")->Telegram;
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_PageUp);
    EXPECT_EQ(first->text(), "0");
    // A block of 8 from 65530 would end at 65537, so the entry is refused and the box goes back to
    // the first register in force.
    first->setText("65530");
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_EQ(first->text(), "0") << "65530 to 65537 does not exist";
    EXPECT_EQ(Entry("Reles")->Telegram, atZero);
}

TEST_F(FrmDadesTest, RangeKeysStartFromTheTypedFirstAndStillReachTheList) {
    FrmDades* relays = Window("Reles");
    ASSERT_NE(relays, nullptr);
    QListWidget* list = relays->findChild<QListWidget*>("LRegistres");
    ASSERT_TRUE(WaitUntil([&] { return ListLines(relays).size() == 8; }));
    // Typed, not applied: the keys move on from what the box reads.
    Box(relays, "TRegDown")->setText("40");
    // 40 + 8 = 48, counted from the typed number and not from the 16 the window is still reading.
    QTest::keyClick(list, Qt::Key_PageDown);
    EXPECT_EQ(Box(relays, "TRegDown")->text(), "48");
    EXPECT_EQ(Box(relays, "TRegUp")->text(), "55");
    // 01 + 16 + 00 + 30 + 08 = 0x4F
    EXPECT_EQ(Entry("Reles")->Telegram, "/0116003008" "4F;");

    // Wait for the lines of the new block before selecting a row, so that a late reply does not
    // change the list during the check.
    ASSERT_TRUE(WaitUntil([&] { return !ListLines(relays).empty() && ListLines(relays).front() == "48>Off"; }));
    list->setCurrentRow(0);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(Box(relays, "TRegDown")->text(), "49");
    EXPECT_EQ(list->currentRow(), 1) << "the list moves its selection as well";
    // A refused key does nothing at all, to the list neither.
    Box(relays, "TRegDown")->setText("0");
    // Up from 0 would ask for register -1. The last register stays at 56, which is 49 + 7 from the
    // key before.
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_EQ(Box(relays, "TRegUp")->text(), "56");
}

TEST_F(FrmDadesTest, PollingSwitchAndAnyKeyTurnPollingBackOn) {
    FrmDades* relays = Window("Reles");
    auto* poll = relays->findChild<QCheckBox*>("ChkMonitoritzar");
    poll->click();
    EXPECT_TRUE(Entry("Reles")->NotMonitored);
    relays->ShowError("sin respuesta");
    // A is not a range key, yet it must tick the box, clear the entry's flag and remove the error.
    QTest::keyClick(relays->findChild<QListWidget*>("LRegistres"), Qt::Key_A);
    EXPECT_TRUE(poll->isChecked());
    EXPECT_FALSE(Entry("Reles")->NotMonitored);
    EXPECT_FALSE(relays->ErrorShown());

    // Closing the window keeps its entry but stops polling it.
    relays->CloseWindow();
    ASSERT_NE(Entry("Reles"), nullptr);
    EXPECT_TRUE(Entry("Reles")->NotMonitored);
}

TEST_F(FrmDadesTest, LeavingTheFirstRegisterBoxLoadsTheModelOfAPolledWindowOnly) {
    // The current memory map shows in the database mode: TAVO36 "SI" is 1,
    // TAVO72 "EXT" is 2.
    FrmDades* other = Window("Enteros72");
    ASSERT_NE(other, nullptr);
    FrmDades* relays = Window("Reles");
    // Switched off, this window still has its entry in the cyclic list, and that is what must
    // count when its box is left.
    relays->findChild<QCheckBox*>("ChkMonitoritzar")->click();  // polled, but not polled now
    struct Case {
        const char* caption;
        int mode;
    } cases[] = {{"Reles", 1}, {"Eeprom", 2}};
    // Reles belongs to the cyclic list, so leaving its box loads the TAVO36 and gives mode 1.
    // Eeprom is refreshed by click, so the mode stays at 2, as the TAVO72 window left it.
    for (const Case& c : cases) {
        // Each case starts from the TAVO72 window, otherwise the mode left by the case before
        // could pass for a result.
        other->Activate();
        ASSERT_EQ(main_->DatabaseMode(), 2);
        QFocusEvent out(QEvent::FocusOut);
        // The event is sent straight to the box, so the test does not depend on the focus really
        // moving between windows. sendEvent handles it before returning, which is why it can live
        // on the stack.
        QApplication::sendEvent(Box(Window(c.caption), "TRegDown"), &out);
        EXPECT_EQ(main_->DatabaseMode(), c.mode) << c.caption;
    }
    EXPECT_FALSE(relays->findChild<QCheckBox*>("ChkMonitoritzar")->isChecked()) << "only keys turn polling on";
}

TEST_F(FrmDadesTest, RefreshByClickWindowsUseTheirButtonNotTheCyclicList) {
    FrmDades* eeprom = Window("Eeprom");
    ASSERT_NE(eeprom, nullptr);
    EXPECT_EQ(Entry("Eeprom"), nullptr);
    // 0x3F800000 is the bit pattern of 1.0 as a 32-bit float, hence the line "101>1.0000".
    env_.Sim().WithController(1, [](simulator::Controller& c) { c.Set("REG_EEPROMF", 101, 0x3F800000); });
    QTest::mouseClick(eeprom->findChild<QWidget*>("BComanda"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return ListLines(eeprom) == std::vector<std::string>{"100>0.0000", "101>1.0000"}; }));
    QTest::keyClick(eeprom->findChild<QListWidget*>("LRegistres"), Qt::Key_PageDown);
    EXPECT_EQ(Entry("Eeprom"), nullptr);
    // 01 + 1B + 00 + 66 + 02 = 0x84
    EXPECT_EQ(eeprom->findChild<QWidget*>("BComanda")->property("Tag").toString().toStdString(), "/011B006602" "84;");
    // The button keeps the focus after a click; the window still sees the keys first.
    main_->show();
    eeprom->findChild<QWidget*>("BComanda")->setFocus();
    QTest::keyClick(eeprom->findChild<QWidget*>("BComanda"), Qt::Key_Down);
    EXPECT_EQ(Box(eeprom, "TRegDown")->text(), "103");
    QTest::keyClick(eeprom->findChild<QWidget*>("BComanda"), Qt::Key_Up);
    EXPECT_EQ(Box(eeprom, "TRegDown")->text(), "102");
}

// A card window splits its 16 registers into two lists of 8: 1000 to 1007 in the main list and
// 1008 to 1015 in the second, so 1009 is at index 1 there.
TEST_F(FrmDadesTest, ExpansionCardsShowInputsAndOutputsSideBySide) {
    FrmDades* card = Window("E8S8\\n0");
    ASSERT_NE(card, nullptr);
    env_.Sim().WithController(1, [](simulator::Controller& c) { c.Set("CARD0", 1009, 0xFF); });
    ASSERT_TRUE(WaitUntil([&] { return ListLines(card).size() == 8 && ListLines(card, "LRegistresAux").size() == 8; }));
    EXPECT_EQ(ListLines(card).front(), "1000>Off");
    EXPECT_EQ(ListLines(card, "LRegistresAux")[1], "1009>On");
    // Range keys leave a card window's block alone.
    QTest::keyClick(card->findChild<QListWidget*>("LRegistres"), Qt::Key_PageDown);
    EXPECT_EQ(Box(card, "TRegDown")->text(), "1000");
}

TEST_F(FrmDadesTest, ProgramLabelsAndTheLabelsOnlyOption) {
    // Labels are kept by register type. NIVEL is 18 among the integers, so relay 18 must stay
    // without a name although it lies inside the window's block.
    shell::ScanDeclarations(";[REG_RELAYS\r\nBOMBA EQU 17\r\n;[REG_INTEGERS\r\nNIVEL EQU 18\r\n",
                            main_->ProgramLabelTables());
    // The labels apply to windows whose program has the same name as the editor's, and the set
    // gives Reles the program PLANTA.
    main_->Field("TNomPRG")->setText("PLANTA");
    FrmDades* relays = Window("Reles");
    // The block starts at 16, so register 17 is the second line.
    EXPECT_TRUE(WaitUntil([&] { return ListLines(relays).size() == 8 && ListLines(relays)[1] == "17-BOMBA>Off"; }));
    main_->MEtiquetas_Click();
    // With labels only, the seven registers without a name drop out of the list.
    EXPECT_TRUE(WaitUntil([&] { return ListLines(relays) == std::vector<std::string>{"17-BOMBA>Off"}; }));

    // A window of another program takes the editor's by a double click on its name.
    FrmDades* eeprom = Window("Eeprom");
    QTest::mouseDClick(Box(eeprom, "TNomPRG"), Qt::LeftButton);
    EXPECT_EQ(Box(eeprom, "TNomPRG")->text(), "PLANTA");
}

TEST_F(FrmDadesTest, ActivationMakesTheWindowsControllerTheCurrentOne) {
    FrmDades* relays = Window("Reles");
    // The active window is set on the MDI area, which needs the subwindow around the register
    // window, that is, its parent.
    main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(relays->parentWidget()));
    EXPECT_EQ(main_->Field("TPeriferic")->text(), "01");
    EXPECT_EQ(main_->Field("TModelTavo")->text(), "TAVO36");
    EXPECT_EQ(main_->Panel("Periferico")->text(), QString::fromUtf8("Periférico :01"));
    EXPECT_EQ(main_->ErrorRelayMask(), "BDOLAS");
    int clocks = 0, relayReads = 0;
    for (const core::TelegramEntry& e : startup_->Engine()->Lists().CyclicList) {
        if (e.Origin == "FechaHora") {
            ++clocks;
            EXPECT_EQ(e.Telegram, "/011D" "1E;");
        }
        if (e.Origin == "RelesError") {
            ++relayReads;
            // The sum is 01 + 16 + 00 + C8 + 06 = 0xE5. The count of 06 matches the six letters of
            // the relay mask BDOLAS.
            EXPECT_EQ(e.Telegram, "/011600C806" "E5;");
        }
    }
    // Leaving for another window and coming back activates the controller a second time, which
    // must not add a second clock read.
    main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(Window("Eeprom")->parentWidget()));
    main_->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(relays->parentWidget()));
    int after = 0;
    for (const core::TelegramEntry& e : startup_->Engine()->Lists().CyclicList) after += e.Origin == "FechaHora";
    EXPECT_EQ(clocks, 1);
    EXPECT_EQ(relayReads, 1);
    EXPECT_EQ(after, 1) << "one clock read for the whole workstation";
}

// A reply rewrites only the lines whose value changed: the others stay the
// very items they were, so the list is not laid out again for every reply.
TEST_F(FrmDadesTest, AReplyRewritesOnlyTheLinesThatChanged) {
    FrmDades* eeprom = Window("Eeprom");  // refreshed by click: no reply of its own comes in
    ASSERT_NE(eeprom, nullptr);
    auto* list = eeprom->findChild<QListWidget*>("LRegistres");
    // Lines are handed over directly, so the test decides exactly what changes from one update to
    // the next.
    eeprom->ShowRegisterLines({false, {"100>1", "101>2", "102>3"}, {}});
    ASSERT_EQ(list->count(), 3);
    // The items are kept as pointers: the same address afterwards shows that the item was left in
    // place, where equal text alone would not.
    QListWidgetItem* first = list->item(0);
    QListWidgetItem* third = list->item(2);
    // Each case starts from the lines left by the one before. The first and third lines are the
    // same in all of them, so their items must survive a change beside them, an added line and a
    // removed one.
    struct Case {
        std::vector<std::string> lines;
    } cases[] = {
        {{"100>1", "101>7", "102>3"}},           // one value changed
        {{"100>1", "101>7", "102>3", "103>4"}},  // the block grew
        {{"100>1", "101>7", "102>3"}},           // and shrank back
    };
    for (const Case& c : cases) {
        eeprom->ShowRegisterLines({false, c.lines, {}});
        EXPECT_EQ(ListLines(eeprom), c.lines);
        EXPECT_EQ(list->item(0), first);
        EXPECT_EQ(list->item(2), third);
    }
}

}  // namespace
}  // namespace tavo::monitor
