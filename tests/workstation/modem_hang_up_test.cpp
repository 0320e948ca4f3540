// The hang-up through the real windows against the simulator's modem: what
// the user can start while it runs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

#include "platform/message_box.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/serial_control.h"
#include "workstation/core/widgets/parametros_comm.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

std::string Text(const char* label) { return core::MessageLabels::Shared().Text(label); }

QToolButton* ToolbarButton(MDITAVOvisual& main, const char* key) {
    QAction* action = main.Item(key);
    for (QToolBar* bar : main.findChildren<QToolBar*>()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) return button;
    }
    return nullptr;
}

// The workstation on the simulator with a modem in front of its
// controllers, the modem chosen in its settings; at start it asks whether to
// call now, and `callNow` answers. Its tools are the stand-ins, which report
// at once and note each start in a log of the test's own.
class ModemHangUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.Started());
        SetModem({});
        state.Apply();
        env.NameTools("FAKE_TCOMP", "FAKE_TSEND", "FAKE_TSET");
        setenv("TAVO_FAKE_LOG", env.SystemFile("fake.log").c_str(), 1);
        previous = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            if (r.buttons != platform::MsgButtons::YesNo) return platform::MsgAnswer::Ok;
            return callNow ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
        });
    }
    void TearDown() override {
        startup.reset();
        platform::SetMessageHandler(previous);
        unsetenv("TAVO_FAKE_LOG");
    }
    // The simulator's modem as given, its guard time short.
    void SetModem(simulator::ModemConfig modem) {
        env.Sim().Stop();
        modem.guardTime = std::chrono::milliseconds(20);
        env.Sim().SetModem(modem);
        ASSERT_TRUE(env.Sim().Start().ok);
        setenv("TAVO_COM1", env.Sim().SlavePath().c_str(), 1);
    }
    void Start() {
        startup = std::make_unique<WorkstationStartup>(
            [](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
        for (const auto& [name, value] : linkSettings) {
            ASSERT_TRUE(startup->Settings().SetString(core::kLinkSection, name, value));
        }
        ASSERT_TRUE(core::RunStartup(*startup));
    }
    MDITAVOvisual& Main() { return *startup->MainWindow(); }
    std::vector<std::string> ModemLines() {
        std::vector<std::string> lines;
        for (const auto& e : env.Sim().Log()) {
            if (e.verdict == "modem") lines.push_back(e.telegram);
        }
        return lines;
    }

    // The dial (ATH before ATD), then one hang-up of the call: one escape, one ATH.
    void ExpectOneHangUpOfTheCall() {
        const std::vector<std::string> lines = ModemLines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"+++", "ATH"}));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "+++"), 1);
    }
    // How the user closes the link settings while a dialogue of theirs runs.
    enum class How { Cancelar, CloseBox, Escape, CancelarAndOpenAgain };

    // Opens the link settings, clicks `button` and, once the dialogue with
    // the modem it started waits (the hang-up runs, or the dial has gone
    // out), closes the dialog as `how` says. The dialog must outlive its
    // button and go, once it has returned, unless it is open again; the
    // dialogue ends as ever, with `lastMessage` and the modem hung up.
    void CloseDuringOwnDialogue(QPushButton* core::ParametrosComm::*button, How how, const char* lastMessage) {
        MDITAVOvisual& main = Main();
        const core::ModemFlags& modem = startup->Modem();
        const bool dialling = button == &core::ParametrosComm::bLlamar;
        main.Trigger("MConfigPuerto");
        QPointer<core::ParametrosComm> dialog = startup->LinkSettingsDialog();
        ASSERT_TRUE(dialog->isVisible());
        messages.clear();
        env.Sim().ClearLog();

        bool clicking = true;
        bool goneInsideItsButton = false;
        QObject::connect(dialog.data(), &QObject::destroyed, [&] { goneInsideItsButton = clicking; });
        bool tried = false;
        bool visibleAfterClose = true;
        QTimer waiting;
        QObject::connect(&waiting, &QTimer::timeout, [&] {
            const std::vector<std::string> lines = ModemLines();
            const bool inside = dialling ? std::find(lines.begin(), lines.end(), "ATDT0123") != lines.end()
                                         : modem.ModemHangUpRunning;
            if (!inside) return;
            waiting.stop();
            tried = true;
            if (how == How::Cancelar || how == How::CancelarAndOpenAgain) {
                QTest::mouseClick(dialog->cmdCancel, Qt::LeftButton);
            } else if (how == How::CloseBox) {
                dialog->close();
            } else {
                QTest::keyClick(dialog, Qt::Key_Escape);
            }
            if (how == How::CancelarAndOpenAgain) main.Trigger("MConfigPuerto");
            visibleAfterClose = dialog && dialog->isVisible();
        });
        waiting.start(10);
        QTest::mouseClick(dialog->*button, Qt::LeftButton);
        clicking = false;
        const bool staysOpen = how == How::Escape || how == How::CancelarAndOpenAgain;

        ASSERT_TRUE(tried);
        EXPECT_FALSE(goneInsideItsButton);
        EXPECT_EQ(visibleAfterClose, staysOpen);
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), Text(lastMessage));
        const std::vector<std::string> lines = ModemLines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "ATH");
        EXPECT_FALSE(modem.ModemDialling);
        EXPECT_FALSE(modem.ModemHangUpRunning);
        EXPECT_FALSE(modem.ModemCommandMode);
        EXPECT_FALSE(modem.ModemLineUp);
        // What the main loop does once it has the control back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (staysOpen) {
            ASSERT_TRUE(dialog) << "the open dialog went";
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(startup->LinkSettingsDialog(), dialog.data());
            dialog->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        EXPECT_TRUE(dialog.isNull()) << "the closed dialog stayed";
    }
    bool ToolStarted() const { return std::filesystem::exists(env.SystemFile("fake.log")); }

    WorkstationEnvironment env;
    shared_state::testing::IsolatedState state;
    bool callNow = false;
    std::map<std::string, std::string> linkSettings{{"ModemSelect", "1"}, {"NumeroAMarcar", "ATDT0123"}};
    std::vector<std::string> messages;
    platform::MessageHandler previous;
    std::unique_ptr<WorkstationStartup> startup;
};

TEST_F(ModemHangUpTest, HangUpButtonsStayDisabledWhileTheHangUpRunsAndASecondClickStartsNothing) {
    callNow = true;
    Start();
    MDITAVOvisual& main = Main();
    ASSERT_TRUE(WaitUntil([&] { return main.Item("Colgar")->isVisible(); }, 15000)) << "no call connected";
    ASSERT_TRUE(env.Sim().ModemLineUp());
    EXPECT_EQ(messages, std::vector<std::string>({Text("LblLlamaAhora")}));
    QToolButton* colgar = ToolbarButton(main, "Colgar");
    ASSERT_NE(colgar, nullptr);
    ASSERT_TRUE(colgar->isEnabled());
    QPushButton* dialogColgar = startup->LinkSettingsDialog()->bColgar;
    ASSERT_TRUE(dialogColgar->isEnabled());

    // Halfway through the guard time before the escape, the user clicks again.
    bool toolbarEnabledDuring = true;
    bool dialogEnabledDuring = true;
    bool secondClickTried = false;
    QTimer::singleShot(700, [&] {
        secondClickTried = true;
        toolbarEnabledDuring = colgar->isEnabled();
        dialogEnabledDuring = dialogColgar->isEnabled();
        QTest::mouseClick(colgar, Qt::LeftButton);
        QTest::mouseClick(dialogColgar, Qt::LeftButton);
    });
    QTest::mouseClick(colgar, Qt::LeftButton);
    ASSERT_TRUE(secondClickTried);
    EXPECT_FALSE(toolbarEnabledDuring);
    EXPECT_FALSE(dialogEnabledDuring);

    EXPECT_EQ(messages, std::vector<std::string>({Text("LblLlamaAhora"), Text("LblModemFinalizado")}));
    EXPECT_FALSE(env.Sim().ModemLineUp());
    EXPECT_FALSE(main.Item("Colgar")->isVisible());
    EXPECT_TRUE(dialogColgar->isEnabled()) << "the hang-up is over";
    ExpectOneHangUpOfTheCall();
}

// A modem is chosen and no line is up. While the link settings' "Colgar"
// runs, the user clicks "Aceptar" (which would dial), changes the speed and
// clicks "Aplicar", and switches offline working by the toolbar, its key
// and the status bar. None of it reaches the modem or the port; once the
// hang-up is over, each is there again.
TEST_F(ModemHangUpTest, NothingTouchesThePortOrTheModemWhileTheHangUpRuns) {
    Start();
    MDITAVOvisual& main = Main();
    core::SerialControl& comm = startup->Engine()->Comm();
    const core::ModemFlags& modem = startup->Modem();
    ASSERT_FALSE(comm.PortOpen());
    const std::string settings = comm.Settings();

    main.Trigger("MConfigPuerto");
    QPointer<core::ParametrosComm> dialog = startup->LinkSettingsDialog();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_TRUE(dialog->ChkModem->isChecked());
    ASSERT_TRUE(dialog->bColgar->isEnabled());
    ASSERT_TRUE(dialog->cmdOK->isEnabled());
    QToolButton* conex = ToolbarButton(main, "Conex");
    ASSERT_NE(conex, nullptr);
    ASSERT_TRUE(conex->isEnabled());
    messages.clear();

    struct During {
        bool tried = false;
        bool hangUpRunning = false;
        bool okEnabled = true;
        bool applyEnabled = true;
        bool conexEnabled = true;
        bool offlineItemEnabled = true;
        bool portOpen = false;
    } during;
    QTimer::singleShot(300, [&] {
        during.tried = true;
        during.hangUpRunning = modem.ModemHangUpRunning;
        during.portOpen = comm.PortOpen();
        during.okEnabled = dialog->cmdOK->isEnabled();
        QTest::mouseClick(dialog->cmdOK, Qt::LeftButton);
        if (!dialog) return;
        dialog->cboSpeed->setCurrentIndex(dialog->cboSpeed->findText("19200"));
        during.applyEnabled = dialog->bAplicar->isEnabled();
        QTest::mouseClick(dialog->bAplicar, Qt::LeftButton);
        during.conexEnabled = conex->isEnabled();
        during.offlineItemEnabled = main.Item("MtrabajarSinConexion")->isEnabled();
        QTest::mouseClick(conex, Qt::LeftButton);
        QTest::keyClick(&main, Qt::Key_F2);
        main.PanelDoubleClicked("RxTx");
    });
    QTest::mouseClick(dialog->bColgar, Qt::LeftButton);

    ASSERT_TRUE(during.tried);
    EXPECT_TRUE(during.hangUpRunning) << "the clicks came after the hang-up";
    EXPECT_TRUE(during.portOpen);
    EXPECT_FALSE(during.okEnabled);
    EXPECT_FALSE(during.applyEnabled);
    EXPECT_FALSE(during.conexEnabled);
    EXPECT_FALSE(during.offlineItemEnabled);
    EXPECT_EQ(messages, std::vector<std::string>({Text("LblModemListo")}));
    EXPECT_EQ(ModemLines(), std::vector<std::string>({"ATH"})) << "one hang-up and nothing else";

    // As the hang-up leaves them: the port closed, no line, no dialogue.
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(comm.Settings(), settings);
    EXPECT_FALSE(modem.ModemLineUp);
    EXPECT_FALSE(modem.ModemDialling);
    EXPECT_FALSE(modem.ModemCommandMode);
    EXPECT_FALSE(modem.ModemHangUpRunning);
    EXPECT_FALSE(env.Sim().ModemLineUp());
    EXPECT_TRUE(main.Item("MtrabajarSinConexion")->isChecked());

    ASSERT_TRUE(dialog) << "Aceptar closed the dialog";
    EXPECT_TRUE(dialog->cmdOK->isEnabled());
    EXPECT_TRUE(dialog->bAplicar->isEnabled()) << "the speed changed and is not applied yet";
    EXPECT_TRUE(conex->isEnabled());
    EXPECT_TRUE(main.Item("MtrabajarSinConexion")->isEnabled());
}

// A call is up and a program is in the editor. While the toolbar's
// "Colgar" ends the call, the loader, the setup tool and compile-and-send,
// which would close the port under it or hand it to a tool, are disabled
// wherever they are offered, and asked for anyway they start nothing. Once
// the hang-up is over, each is there again.
TEST_F(ModemHangUpTest, ToolsThatTakeThePortWaitForTheHangUp) {
    callNow = true;
    Start();
    MDITAVOvisual& main = Main();
    ASSERT_TRUE(WaitUntil([&] { return main.Item("Colgar")->isVisible(); }, 15000)) << "no call connected";
    const std::string program = env.SystemFile("LAMP.PRG");
    env.Write("LAMP.PRG", "; lampara\r\nFIN\r\n");
    FrmEditor* editor = main.Editor();
    editor->SetPendingName(program);
    editor->BRecuperar_Click();
    ASSERT_EQ(editor->CurrentPrgPath(), program);
    const std::vector<std::string> items{"M_TSEND", "TAVOsend", "MTSetUp", "TAVOset", "MCompilarEnviar", "MCompilarEnviarComo"};
    auto enabled = [&] {
        std::map<std::string, bool> states;
        for (const std::string& name : items) states[name] = main.Item(name)->isEnabled();
        // The editor's own buttons for compile-and-send.
        for (const char* key : {"Envia", "EComo"}) states[key] = editor->Button(key)->isEnabled();
        return states;
    };
    const std::map<std::string, bool> allEnabled = enabled();
    for (const auto& [name, on] : allEnabled) ASSERT_TRUE(on) << name;
    core::SerialControl& comm = startup->Engine()->Comm();
    const core::ModemFlags& modem = startup->Modem();
    messages.clear();

    bool tried = false;
    bool hangUpRunning = false;
    bool portOpen = false;
    std::map<std::string, bool> during;
    QTimer::singleShot(700, [&] {
        tried = true;
        // The editor runs its command rules again meanwhile, as it does
        // whenever one of its panes takes the focus.
        bool editorActive = true;
        main.VisualizarMenuEditor(editorActive);
        during = enabled();
        for (const std::string& name : items) main.Trigger(name);
        hangUpRunning = modem.ModemHangUpRunning;
        portOpen = comm.PortOpen();
    });
    QTest::mouseClick(ToolbarButton(main, "Colgar"), Qt::LeftButton);

    ASSERT_TRUE(tried);
    EXPECT_TRUE(hangUpRunning) << "the launches came after the hang-up";
    EXPECT_TRUE(portOpen) << "a launch closed the port under the hang-up";
    for (const auto& [name, on] : during) EXPECT_FALSE(on) << name;
    EXPECT_FALSE(ToolStarted());
    EXPECT_EQ(messages, std::vector<std::string>({Text("LblModemFinalizado")}));
    ExpectOneHangUpOfTheCall();
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(env.Sim().ModemLineUp());
    EXPECT_EQ(enabled(), allEnabled);
}

// No line is up. The main window asked to close while the link settings'
// "Colgar" runs stays open and says why, and the hang-up ends as it
// would have; then the window closes.
TEST_F(ModemHangUpTest, TheMainWindowStaysOpenWhileAHangUpRuns) {
    Start();
    MDITAVOvisual& main = Main();
    core::SerialControl& comm = startup->Engine()->Comm();
    const core::ModemFlags& modem = startup->Modem();
    main.Trigger("MConfigPuerto");
    core::ParametrosComm* dialog = startup->LinkSettingsDialog();
    messages.clear();

    bool tried = false;
    bool hangUpRunning = false;
    bool closed = true;
    bool portOpen = false;
    QTimer::singleShot(300, [&] {
        tried = true;
        hangUpRunning = modem.ModemHangUpRunning;
        closed = main.close();
        portOpen = comm.PortOpen();
    });
    QTest::mouseClick(dialog->bColgar, Qt::LeftButton);

    ASSERT_TRUE(tried);
    EXPECT_TRUE(hangUpRunning) << "the close came after the hang-up";
    EXPECT_FALSE(closed);
    EXPECT_TRUE(portOpen);
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(startup->Flags().Closing);
    EXPECT_EQ(messages, std::vector<std::string>({Text("LblCancelarCierreModem"), Text("LblModemListo")}));
    EXPECT_EQ(ModemLines(), std::vector<std::string>({"ATH"}));
    EXPECT_FALSE(comm.PortOpen());

    EXPECT_TRUE(main.close()) << "the hang-up is over";
}

// The link settings closed while the hang-up their own "Colgar" started
// waits: the dialog goes out of sight at once and the hang-up runs
// to its end; the dialog is let go only once its button has returned, and
// opened again meanwhile, it stays. Escape closes nothing.
TEST_F(ModemHangUpTest, LinkSettingsClosedDuringTheirOwnHangUpGoOnlyAfterIt) {
    Start();
    for (How how : {How::Cancelar, How::CloseBox, How::Escape, How::CancelarAndOpenAgain}) {
        SCOPED_TRACE(static_cast<int>(how));
        CloseDuringOwnDialogue(&core::ParametrosComm::bColgar, how, "LblModemListo");
    }
}

// The same while their "Llamar" dials a number that never answers: the
// call is given up (at once by "Cancelar", at the end of the call's wait by
// the close box) and hung up, and only then is the dialog let go.
TEST_F(ModemHangUpTest, LinkSettingsClosedWhileTheyDialGiveTheCallUpAndGoOnlyAfterIt) {
    simulator::ModemConfig never;
    never.defaultDialResult = "";
    SetModem(never);
    linkSettings["TimeoutLlamada"] = "2";
    Start();
    for (How how : {How::Cancelar, How::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(how));
        CloseDuringOwnDialogue(&core::ParametrosComm::bLlamar, how, "LblLlamadaCancelada");
    }
}

}  // namespace
}  // namespace tavo::shell
