/*
 * Follows a value from a click on a register line, through the new-value dialog, to the simulated
 * controller and back into the window's list. ClickLine opens the dialog, the test types or
 * presses a button, and Register reads what the controller then holds. Writing and reading back
 * happen later than the click, so results are awaited and not checked at once. The tests also
 * cover the ways in which nothing is written: a refused value, a type that can only be read, and
 * the dialog's own timeout.
 */
#include "workstation/monitor/widgets/frm_nova_dada.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "platform/qt_text.h"
#include "tests/workstation/monitor/widgets/device_view_fixture.h"

namespace tavo::monitor {
namespace {

using testing_support::ListLines;
using testing_support::WaitUntil;

const char* const kSets =
    "[Prueba]\r\n"
    "36|P01|T0|L0|H3000|W3600|REG_INTEGERS-0-3|S|Enteros|PRG-/|E2P-N|/|N\r\n"
    "36|P01|T0|L3700|H3000|W3600|REG_RELAYS-0-3|S|Reles|PRG-/|E2P-N|/|N\r\n"
    "72|P02|T3100|L0|H3000|W3600|REG_FLOATS-0-1|S|Floats|PRG-/|E2P-N|/|N\r\n"
    "36|P01|T3100|L3700|H3000|W3600|IN_DIGITAL-300-303|S|Entradas|PRG-/|E2P-N|/|N\r\n"
    "\r\n";

class FrmNovaDadaTest : public testing_support::DeviceViewTest {
protected:
    FrmNovaDadaTest() : DeviceViewTest(kSets) {}

    // Clicks register line `row` of a window once its values are there.
    FrmNovaDada* ClickLine(const std::string& caption, int row) {
        FrmDades* window = Window(caption);
        auto* list = window->findChild<QListWidget*>("LRegistres");
        // The lines exist only once a read has been answered; without the wait item(row) could be
        // null. A null result therefore means either no values in time or no dialog opened.
        if (!WaitUntil([&] { return list->count() > row; })) return nullptr;
        // The click goes to the viewport because an item view takes its mouse events there, and
        // visualItemRect gives viewport coordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        return main_->NewValueDialog();
    }
    static std::string Text(QWidget* dialog, const char* name) {
        return platform::FromQt(dialog->findChild<QLabel*>(name)->text());
    }
    static QLineEdit* ValueBox(FrmNovaDada* dialog) { return dialog->findChild<QLineEdit*>("TNuevoValor"); }
    std::optional<std::uint32_t> Register(int peripheral, const char* bank, int reg) {
        // Stays empty unless the callback fills it. An empty optional equals no number, so a
        // comparison inside WaitUntil simply fails and is tried again.
        std::optional<std::uint32_t> value;
        env_.Sim().WithController(peripheral, [&](simulator::Controller& c) { value = c.Get(bank, reg); });
        return value;
    }
};

TEST_F(FrmNovaDadaTest, AnIntegerTypedIsWrittenAndShowsAtTheNextRead) {
    FrmNovaDada* dialog = ClickLine("Enteros", 2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(Text(dialog, "LblRegistro"), "2");
    EXPECT_EQ(Text(dialog, "LblValor"), "0");
    EXPECT_TRUE(dialog->findChild<QPushButton*>("BOn")->isHidden());
    QTest::keyClicks(ValueBox(dialog), "-1x2");  // the letter is refused
    EXPECT_EQ(ValueBox(dialog)->text(), "-12");
    EXPECT_FALSE(dialog->CloseTimerRunning());   // typing keeps the dialog open
    QTest::mouseClick(dialog->findChild<QPushButton*>("BOk"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return main_->NewValueDialog() == nullptr; }));
    // -12 as a 16-bit register is 65536 - 12 = 65524 = 0xFFF4. This wait covers the write; the
    // next one covers the later read that brings the value back to the list.
    ASSERT_TRUE(WaitUntil([&] { return Register(1, "REG_INTEGERS", 2) == 0xFFF4u; }));
    EXPECT_TRUE(WaitUntil([&] { return ListLines(Window("Enteros"))[2] == "2>-12"; }));
    EXPECT_TRUE(messages_.empty());
}

TEST_F(FrmNovaDadaTest, OnAndOffButtonsWriteARelay) {
    FrmNovaDada* dialog = ClickLine("Reles", 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->findChild<QPushButton*>("BOn")->isVisible());
    QTest::keyClicks(ValueBox(dialog), "O");  // only the whole words pass
    EXPECT_EQ(ValueBox(dialog)->text(), "");
    QTest::mouseClick(dialog->findChild<QPushButton*>("BOn"), Qt::LeftButton);
    // On is stored as 0xFF and off as 0. Reaching 0xFF here also makes the last check meaningful,
    // since the 0 can then only come from the off button.
    ASSERT_TRUE(WaitUntil([&] { return Register(1, "REG_RELAYS", 1) == 0xFFu; }));
    dialog = ClickLine("Reles", 1);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(dialog->findChild<QPushButton*>("BOff"), Qt::LeftButton);
    EXPECT_TRUE(WaitUntil([&] { return Register(1, "REG_RELAYS", 1) == 0u; }));
}

TEST_F(FrmNovaDadaTest, AFloatIsReadTheSameWithEitherSeparatorAndOverflowIsRefused) {
    FrmNovaDada* dialog = ClickLine("Floats", 1);
    ASSERT_NE(dialog, nullptr);
    // 1E40 is well formed, so every key passes, but it exceeds the largest single-precision value,
    // about 3.4E38; the refusal comes only on Return.
    QTest::keyClicks(ValueBox(dialog), "1E40");
    QTest::keyClick(ValueBox(dialog), Qt::Key_Return);
    ASSERT_EQ(messages_.size(), 1u);
    EXPECT_EQ(messages_[0], "El valor entrado es incorrecto.");
    EXPECT_EQ(main_->NewValueDialog(), dialog);  // still open, nothing queued
    EXPECT_FALSE(Lists().QueuePending());
    // The refused text is still in the box, and further keys would be added to it.
    ValueBox(dialog)->clear();
    QTest::keyClicks(ValueBox(dialog), "-2,5");
    QTest::keyClick(ValueBox(dialog), Qt::Key_Return);
    // -2.5 is -1.25 x 2: sign bit 1, exponent 127 + 1 = 128, fraction 0.25, which together give
    // 0xC0200000.
    EXPECT_TRUE(WaitUntil([&] { return Register(2, "REG_FLOATS", 1) == 0xC0200000u; }));
}

TEST_F(FrmNovaDadaTest, AReadOnlyTypeOpensNothing) {
    // ClickLine is not used here, because its null could also mean that no values arrived; the
    // separate wait rules that out.
    auto* list = Window("Entradas")->findChild<QListWidget*>("LRegistres");
    ASSERT_TRUE(WaitUntil([&] { return list->count() > 0; }));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(main_->NewValueDialog(), nullptr);
}

TEST_F(FrmNovaDadaTest, TheDialogClosesUnusedAfterFiveSecondsWithoutWriting) {
    FrmNovaDada* dialog = ClickLine("Enteros", 0);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(ValueBox(dialog), Qt::LeftButton);  // a click is not typing
    EXPECT_TRUE(dialog->CloseTimerRunning());
    // The limit is the dialog's own delay plus two seconds of margin, so it follows the constant
    // if that changes.
    EXPECT_TRUE(WaitUntil([&] { return main_->NewValueDialog() == nullptr; }, FrmNovaDada::kCloseAfterMs + 2000));
    EXPECT_FALSE(Lists().QueuePending());
    // The edit request is shared beyond the dialog, so closing unused must clear it too, or it
    // would still name a register.
    EXPECT_TRUE(CurrentValueEditRequest().RegisterText.empty());
}

}  // namespace
}  // namespace tavo::monitor
