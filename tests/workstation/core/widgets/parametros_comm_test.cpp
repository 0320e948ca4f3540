// The link settings dialog and the advanced dialog, driven offscreen over a
// link engine on the real serial control and the simulator.
#include "workstation/core/widgets/parametros_comm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/twips.h"
#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/widgets/frm_av_comm.h"

namespace tavo::core::testing {
namespace {

const std::string kRead = ReadTelegram("05", 0x10, 8);

class ParametrosCommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // COM3 is the simulator's line, COM4 a device that is not there.
        setenv("TAVO_COM3", sim.SlavePath().c_str(), 1);
        setenv("TAVO_COM4", "/dev/tavo-no-such-device", 1);
        engine->Lists().AppendCyclic(Entry(kRead, "W1"));
    }
    void TearDown() override {
        // The dialog holds pointers to the engine, the window and the modem of the base fixture,
        // so it goes before they do.
        dialog.reset();
        LinkTest::TearDown();
    }
    // Builds a new dialog on each call and loads it from the current settings before showing it. A
    // second call destroys the earlier dialog, so a reference from the first call must not be used
    // after it.
    ParametrosComm& Open() {
        ParametrosComm::Context context;
        context.engine = engine.get();
        context.store = &store;
        context.services = &window;
        context.modem = &modem;
        dialog = std::make_unique<ParametrosComm>(std::move(context));
        dialog->Form_Load();
        dialog->show();
        return *dialog;
    }
    void Type(const char* text) { QTest::keyClicks(dialog->cboPort, text); }

    // A settings file of each test's own.
    platform::SettingsStore store{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<ParametrosComm> dialog;
};

TEST_F(ParametrosCommTest, ShowsTheSettingsInForceAndAppliesANewChoice) {
    ASSERT_TRUE(comm.SetCommPort(3));
    ParametrosComm& d = Open();
    EXPECT_EQ(d.cboPort->currentText(), "Com3");
    EXPECT_EQ(d.cboSpeed->currentText(), "9600");
    EXPECT_EQ(d.cboDataBits->currentText(), "7");
    EXPECT_EQ(d.cboParity->currentText(), "None");
    EXPECT_EQ(d.cboStopBits->currentText(), "1");
    EXPECT_TRUE(d.optFlow[0]->isChecked());
    EXPECT_FALSE(d.bAplicar->isEnabled());

    d.cboParity->setCurrentText("Even");
    d.cboDataBits->setCurrentText("8");
    // The index of a flow option is the handshaking value it stands for: option 2 is applied as 2
    // and stored as "2".
    d.optFlow[2]->click();
    EXPECT_TRUE(d.bAplicar->isEnabled());
    d.bAplicar->click();
    // The settings text joins speed, the parity's initial, data bits and stop bits: 9600, Even, 8
    // and 1 give "9600,E,8,1". Apply writes it both to the port control and to the store.
    EXPECT_EQ(comm.Settings(), "9600,E,8,1");
    EXPECT_EQ(comm.Handshaking(), 2);
    EXPECT_EQ(store.GetString(kLinkSection, "Settings"), "9600,E,8,1");
    EXPECT_EQ(store.GetString(kLinkSection, "CommPort"), "3");
    EXPECT_EQ(store.GetString(kLinkSection, "Handshaking"), "2");
    EXPECT_EQ(store.GetString(kLinkSection, "ModemSelect"), "0");
    EXPECT_TRUE(d.isVisible());
    // Apply keeps the dialog open, and its button goes grey again as no change is pending.
    EXPECT_FALSE(d.bAplicar->isEnabled());

    ParametrosComm& again = Open();
    EXPECT_EQ(again.cboParity->currentText(), "Even");
    EXPECT_EQ(again.cboDataBits->currentText(), "8");
    EXPECT_TRUE(again.optFlow[2]->isChecked());
}

TEST_F(ParametrosCommTest, UserWhoStartedWithAWrongPortPicksAnotherAndPollingStarts) {
    // Stored before Load, which reads the port from here and so tries the missing device.
    ASSERT_TRUE(store.SetString(kLinkSection, "CommPort", "4"));
    answer = platform::MsgAnswer::Ok;
    engine->Load(&store);
    ASSERT_EQ(messages.size(), 1u);  // the port could not be opened
    EXPECT_NE(messages[0].find("/dev/tavo-no-such-device"), std::string::npos) << messages[0];
    EXPECT_EQ(window.settingsOpened, 1);
    EXPECT_FALSE(comm.PortOpen());
    // The engine remembers that polling is still owed. The OK below, once the port opens, has to
    // start it without another Load.
    EXPECT_TRUE(engine->StartPollingAfterSettings());

    ParametrosComm& d = Open();
    d.cboPort->setCurrentText("Com3");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(comm.PortOpen());
    EXPECT_EQ(comm.CommPort(), 3);
    ASSERT_TRUE(WaitForTelegrams(2));
    // The first telegram received is the cyclic read queued in SetUp, so polling has really begun.
    EXPECT_EQ(Received()[0], kRead);
    EXPECT_TRUE(window.connections.back());
    EXPECT_EQ(store.GetString(kLinkSection, "CommPort"), "3");
}

TEST_F(ParametrosCommTest, PortThatFailsToOpenIsReportedSetBackAndLeftClosed) {
    ASSERT_TRUE(comm.SetCommPort(3));
    // Open before the dialog comes up, so the failed choice has a working port to fall back from.
    ASSERT_TRUE(comm.SetPortOpen(true));
    ParametrosComm& d = Open();
    d.cboPort->setCurrentText("Com4");
    d.cmdOK->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/dev/tavo-no-such-device"), std::string::npos) << messages[0];
    EXPECT_TRUE(d.isVisible());  // OK does not close after a failure
    EXPECT_EQ(comm.CommPort(), 3);
    // Setting back restores the port number, 4 to 3, but does not reopen the port, and the window
    // is told that the connection is down.
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(window.connections.back());
    // What is stored is the number set back, not the 4 that failed.
    EXPECT_EQ(store.GetString(kLinkSection, "CommPort"), "3");
}

TEST_F(ParametrosCommTest, ModemValuesAreStoredAndShownAgain) {
    ParametrosComm& d = Open();
    d.ChkModem->click();
    d.TCadenaInicializacionModem->setText("ATZ");
    d.TNumTelefono->setText("  555 123  ");
    d.optTipoLlamada[1]->click();
    d.bAplicar->click();
    EXPECT_EQ(store.GetString(kLinkSection, "ModemSelect"), "1");
    EXPECT_EQ(store.GetString(kLinkSection, "IniModem"), "ATZ");
    // The spaces at both ends are trimmed and the inner one kept, and call type 1 puts ATDP in
    // front: "  555 123  " becomes "ATDP555 123".
    EXPECT_EQ(store.GetString(kLinkSection, "NumeroAMarcar"), "ATDP555 123");

    ASSERT_TRUE(store.SetString(kLinkSection, "NumeroAMarcar", "ATDT0123"));
    ParametrosComm& again = Open();
    EXPECT_TRUE(again.ChkModem->isChecked());
    // Loading goes the other way: the prefix ATDT is taken off to leave "0123", and it selects
    // call type 0.
    EXPECT_EQ(again.TNumTelefono->text(), "0123");
    EXPECT_TRUE(again.optTipoLlamada[0]->isChecked());

    again.TNumTelefono->setText("   ");
    // A disabled button ignores click(), so it is enabled by hand to be sure that the handler
    // runs.
    again.bAplicar->setEnabled(true);
    again.bAplicar->click();
    // A blank number is stored as empty, not as a bare dialling prefix.
    EXPECT_EQ(store.GetString(kLinkSection, "NumeroAMarcar"), "");
}

TEST_F(ParametrosCommTest, ModemButtonsWaitForPendingChangesToBeApplied) {
    // Form_Load takes the modem choice from the store, so it must be there before Open.
    ASSERT_TRUE(store.SetString(kLinkSection, "ModemSelect", "1"));
    ParametrosComm& d = Open();
    EXPECT_TRUE(d.bLlamar->isEnabled());
    EXPECT_TRUE(d.bPIN->isEnabled());
    EXPECT_TRUE(d.bColgar->isEnabled());
    // One unapplied change is enough to block the three modem buttons; Apply releases them.
    d.cboSpeed->setCurrentText("19200");
    EXPECT_FALSE(d.bLlamar->isEnabled());
    EXPECT_FALSE(d.bPIN->isEnabled());
    EXPECT_FALSE(d.bColgar->isEnabled());
    d.bAplicar->click();
    EXPECT_TRUE(d.bLlamar->isEnabled());
    EXPECT_EQ(comm.Settings(), "19200,N,7,1");
}

TEST_F(ParametrosCommTest, WhileTheLineIsUpTheModemStaysChosenAndOkChangesNothing) {
    ASSERT_TRUE(store.SetString(kLinkSection, "ModemSelect", "1"));
    modem.ModemLineUp = true;
    ParametrosComm& d = Open();
    EXPECT_FALSE(d.cboPort->isEnabled());
    EXPECT_FALSE(d.bLlamar->isEnabled());
    // With the line up, hanging up is the one modem action left.
    EXPECT_TRUE(d.bColgar->isEnabled());
    // The box is disabled while the line is up; should it be cleared all the same:
    d.ChkModem->setChecked(false);
    // setChecked emits no clicked signal, so the update is called directly.
    d.ActualizaControles();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], MessageLabels::Shared().Text("LblModemConectado"));
    EXPECT_TRUE(d.ChkModem->isChecked());

    d.cboParity->setCurrentText("Odd");
    d.cmdOK->click();
    EXPECT_FALSE(d.isVisible());
    // The lower-case n shows that the settings were left alone: the dialog writes the parity in
    // capitals, so applying Odd would have given "9600,O,7,1".
    EXPECT_EQ(comm.Settings(), "9600,n,7,1");
    EXPECT_FALSE(store.HasValue(kLinkSection, "Settings"));
}

TEST_F(ParametrosCommTest, TypingModemOpensTheDialogToItsFullHeight) {
    // Twips are 1/1440 inch, so at 96 dots per inch this is 5445 / 15 = 363 pixels.
    const int full = platform::TwipsToPixels(5445);
    ParametrosComm& d = Open();
    const int shortHeight = d.height();
    // Were both heights equal, the checks below would prove nothing.
    ASSERT_NE(shortHeight, full);
    Type("xmodem");
    // "xmodem" ends in the word but does not begin with it, and that does not count.
    EXPECT_EQ(d.height(), shortHeight);
    QTest::keyClick(d.cboPort, Qt::Key_Escape);
    EXPECT_TRUE(d.isVisible());  // Esc starts the word afresh, it does not close
    // Upper and lower case are taken alike.
    Type("MoDem");
    EXPECT_EQ(d.height(), full);
}

class FrmAvCommTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        form = std::make_unique<FrmAvComm>(*engine, store);
        form->Form_Load({});
        form->show();
    }
    void TearDown() override {
        form.reset();
        LinkTest::TearDown();
    }
    // A settings file of each test's own.
    platform::SettingsStore store{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<FrmAvComm> form;
};

TEST_F(FrmAvCommTest, BoxesKeepOnlyDigitsAndPutTheCaretBack) {
    QLineEdit* box = form->TxtNumReint;
    EXPECT_EQ(box->text(), "3");
    box->setFocus();
    // Moves the caret behind the "3" without selecting it, so the next key is added and does not
    // replace the digit.
    box->end(false);
    QTest::keyClicks(box, "a");
    EXPECT_EQ(box->text(), "3");
    // "3a" is refused and "3" put back, with the caret at 1, where it stood before the key.
    EXPECT_EQ(box->cursorPosition(), 1);
    box->insert("1x");  // as a paste
    // The paste is refused as a whole: from "31x" not even the digit 1 stays.
    EXPECT_EQ(box->text(), "3");
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), "");  // an emptied box stays empty
    QTest::keyClicks(box, "b");
    EXPECT_EQ(box->text(), "3");  // the last all-digit text comes back
    EXPECT_EQ(form->TxtTiempoReint->text(), "3");
    EXPECT_EQ(form->TxtTimeout->text(), "60");
}

TEST_F(FrmAvCommTest, AcceptStoresTheValuesAndSetsTheReplyTimerAtOnce) {
    form->TxtNumReint->setText("5");
    form->TxtTiempoReint->setText("10");
    form->TxtTimeout->setText("90");
    form->bAceptar->click();
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // The box holds seconds and the engine milliseconds, so 10 becomes 10000. The call time-out
    // below stays in seconds.
    EXPECT_EQ(engine->ReplyTimeoutMs(), 10000);
    EXPECT_EQ(engine->NumReintents(), 5);
    EXPECT_EQ(engine->Retry().TimeoutLlamada, 90);
    EXPECT_EQ(store.GetString(kLinkSection, "NumReintents"), "5");
    EXPECT_EQ(store.GetString(kLinkSection, "TimeReintents"), "10");
    EXPECT_EQ(store.GetString(kLinkSection, "TimeoutLlamada"), "90");
}

TEST_F(FrmAvCommTest, ValueOutOfItsRangeIsNamedAndNothingChanges) {
    // A signed 16-bit number ends at 32767, so 32 s (32000 ms) fits and 33 s would not.
    form->TxtTiempoReint->setText("40");  // the reply timer's 16-bit milliseconds end at 32 s
    form->bAceptar->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("1-32"), std::string::npos) << messages[0];
    EXPECT_TRUE(form->isVisible());
    // The engine keeps the time-out it had before, and nothing is stored.
    EXPECT_EQ(engine->ReplyTimeoutMs(), kTimeoutMs);
    EXPECT_FALSE(store.HasValue(kLinkSection, "TimeReintents"));
}

TEST_F(FrmAvCommTest, DefaultsAreSavedAndPutBackOnlyOnRequest) {
    form->TxtNumReint->setText("5");
    form->TxtTiempoReint->setText("2");
    form->TxtTimeout->setText("90");
    form->bSaveDef->click();
    // Defaults have keys of their own, beginning with Def, so saving them leaves the keys of the
    // values in use unwritten.
    EXPECT_EQ(store.GetString(kLinkSection, "DefNumReintents"), "5");
    EXPECT_EQ(store.GetString(kLinkSection, "DefTimeReintents"), "2");
    EXPECT_EQ(store.GetString(kLinkSection, "DefTimeoutLlamada"), "90");
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(engine->NumReintents(), 3);  // the values in use stay
    EXPECT_FALSE(store.HasValue(kLinkSection, "NumReintents"));

    // A value unlike the saved 5, so that its return shows.
    form->TxtNumReint->setText("7");
    form->bDefecto->click();
    EXPECT_EQ(form->TxtNumReint->text(), "5");
    form->bCancelar->click();
    // Fetching the defaults fills the boxes and no more; after Cancel the engine still has 3.
    EXPECT_EQ(engine->NumReintents(), 3);
    EXPECT_FALSE(store.HasValue(kLinkSection, "NumReintents"));
}

}  // namespace
}  // namespace tavo::core::testing
