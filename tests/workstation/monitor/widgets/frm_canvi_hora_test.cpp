/*
 * Checks the dialog that sets a controller's clock, from the boxes it opens with to the time the
 * simulated controller ends up with. A test changes a box or the PC clock, confirms with the
 * button or Enter, and then either waits until the simulator has the new time or makes sure that
 * no clock telegram was queued. The last test opens the dialog through the main window instead of
 * constructing it.
 */
#include "workstation/monitor/widgets/frm_canvi_hora.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "tests/workstation/monitor/widgets/device_view_fixture.h"

namespace tavo::monitor {
namespace {

using testing_support::WaitUntil;

class FrmCanviHoraTest : public testing_support::DeviceViewTest {
protected:
    FrmCanviHoraTest() : DeviceViewTest(testing_support::kOneWindowSet) {}
    void SetUp() override {
        DeviceViewTest::SetUp();
        // The controller's clock stands still, so its fields can be compared.
        env_.Sim().WithController(1, [](simulator::Controller& c) {
            // The clock is stopped at 12:00:00 on 01/01/24. The minute, year and hour the tests
            // wait for are told apart from this start.
            c.SetClock({0, 0, 12, 1, 1, 24, 0}, std::chrono::steady_clock::now(), false);
        });
    }
    // The strings run second, minute, hour, day, month, year and weekday, so this reading is
    // 09:05:07 on 24/12/07 with weekday 1.
    std::unique_ptr<FrmCanviHora> Dialog() {
        auto dialog = std::make_unique<FrmCanviHora>(*main_, "01",
                                                     std::array<std::string, 7>{"7", "5", "9", "24", "12", "7", "1"});
        dialog->show();
        return dialog;
    }
    // Compares the first five characters only, which hold the peripheral 01 and the code 9D; what
    // follows depends on the time being set.
    bool ClockSetQueued() {
        for (const core::TelegramEntry& e : Lists().OneShotQueue) {
            if (e.Telegram.compare(0, 5, "/019D") == 0) return true;
        }
        return false;
    }
    static QLineEdit* Box(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }
    // The fields are copied out inside the callback, so the caller works on its own copy and not
    // on the controller.
    simulator::ClockFields Clock() {
        simulator::ClockFields fields;
        env_.Sim().WithController(1, [&](simulator::Controller& c) { fields = c.Clock(std::chrono::steady_clock::now()); });
        return fields;
    }
};

TEST_F(FrmCanviHoraTest, OpensWithTheReadingPaddedAndSetsTheControllerClock) {
    auto dialog = Dialog();
    EXPECT_EQ(Box(dialog.get(), "TNumeroPeriferic")->text(), "01");
    EXPECT_EQ(Box(dialog.get(), "THora")->text(), "09");
    EXPECT_EQ(Box(dialog.get(), "TSegon")->text(), "07");
    EXPECT_EQ(Box(dialog.get(), "TAno")->text(), "07");
    Box(dialog.get(), "TMinut")->setText("3");
    QTest::mouseClick(dialog->findChild<QPushButton*>("bAceptar"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The dialog closes at once but the telegram goes out later, so the new time has to be waited
    // for. Minute 3 differs from both the stopped clock's 0 and the reading's 5.
    ASSERT_TRUE(WaitUntil([&] { return Clock().minute == 3; }));
    const simulator::ClockFields set = Clock();
    EXPECT_EQ(set.hour, 9);
    EXPECT_EQ(set.second, 7);
    EXPECT_EQ(set.day, 24);
    EXPECT_EQ(set.month, 12);
    EXPECT_EQ(set.year, 7);
    EXPECT_EQ(set.weekday, 1);
}

TEST_F(FrmCanviHoraTest, AValueOutOfRangeShowsTheErrorAndSendsNothing) {
    auto dialog = Dialog();
    // 60 is the first minute out of range. The dialog has to stay open with the focus on the box
    // at fault.
    Box(dialog.get(), "TMinut")->setText("60");
    QTest::mouseClick(dialog->findChild<QPushButton*>("bAceptar"), Qt::LeftButton);
    EXPECT_TRUE(dialog->findChild<QLabel*>("LblError")->isVisible());
    EXPECT_EQ(dialog->focusWidget(), Box(dialog.get(), "TMinut"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(ClockSetQueued());
    // Typing in a box hides the error again.
    QTest::keyClick(Box(dialog.get(), "TMinut"), Qt::Key_Backspace);
    EXPECT_TRUE(dialog->findChild<QLabel*>("LblError")->isHidden());

    // The peripheral goes on the line as two digits or not at all.
    Box(dialog.get(), "TMinut")->setText("05");
    Box(dialog.get(), "TNumeroPeriferic")->setText("x");
    QTest::mouseClick(dialog->findChild<QPushButton*>("bAceptar"), Qt::LeftButton);
    EXPECT_EQ(dialog->focusWidget(), Box(dialog.get(), "TNumeroPeriferic"));
    EXPECT_FALSE(ClockSetQueued());
}

TEST_F(FrmCanviHoraTest, EnterTakesThePcClock) {
    auto dialog = Dialog();
    dialog->SetPcClock([] {
        std::tm t{};
        // tm_year counts from 1900, so 128 is 2028 and the controller gets 28. tm_mon counts from
        // 0, so 1 is February. tm_wday counts from Sunday, so Tuesday is 2 here and 1 on the
        // controller.
        t.tm_year = 128, t.tm_mon = 1, t.tm_mday = 29;  // 29/02/2028, a Tuesday
        t.tm_hour = 23, t.tm_min = 58, t.tm_sec = 30, t.tm_wday = 2;
        return t;
    });
    Box(dialog.get(), "THora")->setFocus();
    QTest::keyClick(Box(dialog.get(), "THora"), Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return Clock().year == 28; }));
    const simulator::ClockFields set = Clock();
    EXPECT_EQ(set.month, 2);
    EXPECT_EQ(set.day, 29);
    EXPECT_EQ(set.hour, 23);
    EXPECT_EQ(set.weekday, 1);  // counted from Monday
}

TEST_F(FrmCanviHoraTest, TheMainWindowOpensItForTheCurrentController) {
    Activate("Enteros");
    // Wait for the first clock reading, as the dialog is expected to open with its hour.
    ASSERT_TRUE(WaitUntil([&] { return main_->Field("TRellotge(2)")->text() == "12"; }));
    std::string hour, peripheral;
    // The double click does not return while the modal dialog is open, so the check is queued
    // beforehand and runs inside the dialog's event loop. It copies the texts and closes the
    // dialog, which lets the call return.
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        hour = Box(dialog, "THora")->text().toStdString();
        peripheral = Box(dialog, "TNumeroPeriferic")->text().toStdString();
        dialog->close();
    });
    main_->PanelDoubleClicked("FechaHora");
    EXPECT_EQ(hour, "12");
    EXPECT_EQ(peripheral, "01");
}

}  // namespace
}  // namespace tavo::monitor
