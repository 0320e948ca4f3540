/*
 * Types PINs into the CPIN dialog as a user would and checks what it hands back. On OK, text of
 * digits alone goes to PinCode and the dialog ends as accepted; other text brings one message and
 * leaves the dialog open with PinCode empty. The fixture's handler collects that message in
 * messages_ instead of showing it, so no test waits for a click.
 */
#include "tools/common/widgets/cpin.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "tests/tools/common/widgets/tool_dialogs_fixture.h"

namespace tavo::tools {
namespace {

class CPINTest : public ToolDialogsTest {
protected:
    // Types `pin` and presses OK; true when the dialog accepted it.
    bool Enter(CPIN& dialog, const QString& pin) {
        auto* edit = dialog.findChild<QLineEdit*>("1002");
        // Lets one dialog be tried twice: otherwise "1234" would be added to the refused "12x4".
        edit->clear();
        QTest::keyClicks(edit, pin);
        QTest::mouseClick(dialog.findChild<QPushButton*>("IDOK"), Qt::LeftButton);
        // A QDialog that has not ended yet still has the result 0, which is Rejected, so a refusal
        // reads as false.
        return dialog.result() == QDialog::Accepted;
    }
};

TEST_F(CPINTest, AcceptsDigitsOnly) {
    struct Case {
        QString typed;
        bool accepted;
    };
    // The empty text passes because it holds nothing but digits, and the blank in " 123" is not
    // trimmed away.
    const Case cases[] = {{"1234", true}, {"", true}, {"12a4", false}, {" 123", false}, {"00000000", true}};
    for (const auto& c : cases) {
        CPIN dialog;
        dialog.show();
        // The list lasts for the whole test: without this, " 123" would find two messages, its own
        // and the one for "12a4".
        messages_.clear();
        EXPECT_EQ(Enter(dialog, c.typed), c.accepted) << c.typed.toStdString();
        if (c.accepted) {
            EXPECT_EQ(dialog.PinCode, c.typed.toStdString());
            EXPECT_TRUE(messages_.empty());
        } else {
            EXPECT_TRUE(dialog.isVisible()) << "a refused PIN keeps the dialog open";
            EXPECT_TRUE(dialog.PinCode.empty());
            // Must stop the test on a mismatch, since messages_[0] is read next.
            ASSERT_EQ(messages_.size(), 1u);
            EXPECT_EQ(messages_[0].text, "El PIN s\xF3lo puede contener cifras");
            EXPECT_EQ(messages_[0].buttons, platform::MsgButtons::Ok);
        }
    }
}

TEST_F(CPINTest, CorrectedPinIsAcceptedAfterRefusal) {
    CPIN dialog;
    dialog.show();
    EXPECT_FALSE(Enter(dialog, "12x4"));
    EXPECT_TRUE(Enter(dialog, "1234"));
    EXPECT_EQ(dialog.PinCode, "1234");
}

TEST_F(CPINTest, NinthCharacterCannotBeTyped) {
    CPIN dialog;
    dialog.show();
    auto* edit = dialog.findChild<QLineEdit*>("1002");
    // The edit itself drops the ninth key, before OK and its digit check come into play.
    QTest::keyClicks(edit, "123456789");
    EXPECT_EQ(edit->text(), "12345678");
}

TEST_F(CPINTest, MasksThePinAndTakesItsTextsFromTheLanguageFile) {
    // The prompt label is looked up below by the number given here.
    CPIN dialog(1061);
    dialog.show();
    EXPECT_EQ(dialog.findChild<QLineEdit*>("1002")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.windowTitle(), QString("PIN de la tarjeta SIM"));
    auto* prompt = dialog.findChild<QLabel*>("1061");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->text(), QString::fromUtf8("Introduzca el PIN de la tarjeta SIM del módem"));
    QTest::keyClicks(dialog.findChild<QLineEdit*>("1002"), "1234");
    Snapshot(dialog, "tavo_cpin");
}

TEST_F(CPINTest, CancelLeavesPinEmpty) {
    CPIN dialog;
    dialog.show();
    // A valid PIN is typed first, to show that only OK copies it to PinCode.
    QTest::keyClicks(dialog.findChild<QLineEdit*>("1002"), "1234");
    QTest::mouseClick(dialog.findChild<QPushButton*>("IDCANCEL"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_TRUE(dialog.PinCode.empty());
}

}  // namespace
}  // namespace tavo::tools
