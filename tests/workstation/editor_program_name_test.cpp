// The question for the controller's program name, end to end through the
// real windows against the simulator: which controller is asked, what the
// answer opens, and what a dialog in the way does to it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <filesystem>
#include <memory>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/message_labels.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::RunEventsFor;
using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

constexpr int kReplyTimeoutMs = 300;

class ProgramNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.Started());
        env.Sim().WithController(1, [](simulator::Controller& c) { c.SetProgramName("RIEGO"); });
        env.Sim().WithController(2, [](simulator::Controller& c) { c.SetProgramName("BOMBA8"); });
        previous = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            return platform::MsgAnswer::Ok;
        });
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        startup.reset();
        platform::SetMessageHandler(previous);
    }

    // Starts the workstation with a window set ("" for none at all) and the
    // editor's open dialog answered by `open`.
    void Start(const std::string& set) {
        startup = std::make_unique<WorkstationStartup>([set](monitor::MonitorHost& host) {
            return set.empty() || monitor::LoadWindowSet(host, set, "");
        });
        startup->Settings().SetString("General", "UltimaRuta", folder);
        ASSERT_TRUE(core::RunStartup(*startup));
        startup->Engine()->SetReplyTimeoutMs(kReplyTimeoutMs);
        EditorDialogs dialogs;
        dialogs.open = [this](const std::string&, const std::string& name) -> std::optional<std::string> {
            offered.push_back(name);
            if (whileOpenDialogIsUp) whileOpenDialogIsUp();
            return std::nullopt;  // Esc
        };
        Main().Editor()->SetDialogs(dialogs);
    }
    MDITAVOvisual& Main() { return *startup->MainWindow(); }
    FrmEditor& Editor() { return *Main().Editor(); }
    void Activate(const std::string& caption) {
        monitor::FrmDades* window = monitor::FindMonitoringWindow(Main(), caption);
        ASSERT_NE(window, nullptr) << caption;
        Main().MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(window->parentWidget()));
    }
    // The last two characters of the status bar's peripheral panel.
    std::string StatusPeripheral() {
        const std::string panel = platform::FromQt(Main().Panel("Periferico")->text());
        return panel.size() < 2 ? panel : panel.substr(panel.size() - 2);
    }
    std::string Program(const std::string& name) const { return folder + name + ".prg"; }
    void Store(const std::string& name) { ASSERT_TRUE(platform::WriteFileAtomic(Program(name), ";" + name + "\r\n")); }
    // The name queries the controllers received, in order.
    std::vector<std::string> Queries() {
        std::vector<std::string> queries;
        for (const simulator::LogEntry& e : env.Sim().Log()) {
            if (e.telegram.size() > 6 && e.telegram[0] == '$' && e.telegram.compare(3, 3, "NAM") == 0) {
                queries.push_back(e.telegram.substr(0, 8));
            }
        }
        return queries;
    }
    bool NameQueryPending() {
        for (const core::TelegramEntry& entry : startup->Engine()->Lists().OneShotQueue) {
            if (entry.Origin == core::kOriginProgramName) return true;
        }
        return false;
    }
    bool Answered(std::size_t queries) { return Queries().size() >= queries && !NameQueryPending(); }

    WorkstationEnvironment env;
    std::string folder = env.SystemFile("programas") + "/";
    std::unique_ptr<WorkstationStartup> startup;
    std::vector<std::string> messages;
    std::vector<std::string> offered;
    std::function<void()> whileOpenDialogIsUp;
    platform::MessageHandler previous;
};

// The query goes to the controller the status bar shows, whether the editor
// was never activated or was last activated with another controller current.
TEST_F(ProgramNameTest, AsksTheControllerTheStatusBarShows) {
    Store("RIEGO");
    Store("BOMBA8");
    Start("Planta1");

    Activate("Floats P02");
    EXPECT_EQ(StatusPeripheral(), "02");
    // The editor exists (its dialogs are set) but has never been activated.
    Main().Item("MLeeNombre")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Editor().CurrentPrgPath() == Program("BOMBA8"); }, 10000));
    EXPECT_EQ(Queries(), std::vector<std::string>({"$02NAM62"}));

    // The editor was activated with P02 current. P01 becomes current; going
    // offline and online again enables the menu item whatever window is active.
    Activate("Reles P01");
    EXPECT_EQ(StatusPeripheral(), "01");
    Main().Item("Conex")->trigger();
    Main().Item("Conex")->trigger();
    ASSERT_TRUE(Main().Item("MLeeNombre")->isEnabled());
    Main().Item("MLeeNombre")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Editor().CurrentPrgPath() == Program("RIEGO"); }, 10000));
    EXPECT_EQ(Queries(), std::vector<std::string>({"$02NAM62", "$01NAM61"}));
    EXPECT_EQ(platform::FromQt(Editor().RTPRG()->toPlainText()), ";RIEGO\n");
    EXPECT_TRUE(offered.empty());
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// No monitoring window was ever activated: there is no controller to ask.
TEST_F(ProgramNameTest, WithoutACurrentControllerNothingIsSentAndTheUserIsTold) {
    Start("");
    ASSERT_TRUE(Main().MonitoringWindows().empty());
    const std::size_t queued = startup->Engine()->Lists().OneShotQueue.size();
    Main().Item("MLeeNombre")->trigger();
    EXPECT_EQ(messages, std::vector<std::string>({core::MessageLabels::Shared().Text("LblPerifNoValido")}));
    EXPECT_EQ(startup->Engine()->Lists().OneShotQueue.size(), queued);
    RunEventsFor(3 * kReplyTimeoutMs);
    EXPECT_TRUE(Queries().empty());
}

// The program is not in the folder: the answer opens the dialog, which the
// user keeps up for several reply time-outs. Nothing is reported as
// unanswered, and polling goes on once the dialog is closed.
TEST_F(ProgramNameTest, DialogOpenedByTheAnswerLeavesNoTimeOutBehindIt) {
    Start("Planta1");
    Activate("Reles P01");
    std::size_t seenDuringDialog = 0;
    whileOpenDialogIsUp = [&] {
        RunEventsFor(4 * kReplyTimeoutMs);
        seenDuringDialog = env.Sim().Log().size();
    };
    Main().Item("MLeeNombre")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return !offered.empty() && Answered(1); }, 10000));
    EXPECT_EQ(offered, std::vector<std::string>({Program("RIEGO")}));
    const std::string unanswered = core::MessageLabels::Shared().Text("LblNoRespoTrama");
    EXPECT_EQ(startup->Engine()->EventLog().Text().find(unanswered), std::string::npos)
        << startup->Engine()->EventLog().Text();
    EXPECT_TRUE(WaitUntil([&] { return env.Sim().Log().size() > seenDuringDialog + 3; })) << "polling stopped";
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// "Nombre", "Abrir", the answer arrives while the open dialog is up, Esc,
// "Abrir": the second open asks again instead of loading the controller's
// program behind the user's back.
TEST_F(ProgramNameTest, AnswerArrivingWhileTheOpenDialogIsUpIsNotKept) {
    Store("RIEGO");
    Start("Planta1");
    Activate("Reles P01");
    Main().Trigger("MEditor");
    const std::string before = Editor().CurrentPrgPath();
    whileOpenDialogIsUp = [&] {
        whileOpenDialogIsUp = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return Answered(1); }, 10000));
    };
    Editor().Button("Nombre")->trigger();
    Main().Item("MAbrirPRG")->trigger();
    ASSERT_EQ(offered.size(), 1u);
    Main().Item("MAbrirPRG")->trigger();
    EXPECT_EQ(offered.size(), 2u) << "the second open loaded the answer without a dialog";
    EXPECT_EQ(Editor().CurrentPrgPath(), before);
    EXPECT_EQ(Queries(), std::vector<std::string>({"$01NAM61"}));
    EXPECT_TRUE(messages.empty()) << messages.front();
}

// The user has edited a program, asks the controller for its program's
// name and clicks "Abrir"; the answer comes while the "save changes?" box
// is up, whose own loop takes it in as the real box's would. That box stays
// the only one, the user's answer to it holds, and the controller's program
// is not opened behind it, then or at the next open.
TEST_F(ProgramNameTest, AnswerArrivingWhileTheSaveChangesBoxIsUpStartsNoSecondOpen) {
    Store("RIEGO");
    Store("MIO");
    Start("Planta1");
    Activate("Reles P01");
    Main().Trigger("MEditor");
    Editor().SetPendingName(Program("MIO"));
    Main().Trigger("MAbrirPRG");
    ASSERT_EQ(Editor().CurrentPrgPath(), Program("MIO"));
    const std::string saveChanges = core::MessageLabels::Shared().Text("LblEPHC");

    struct Case {
        const char* what;
        platform::MsgAnswer answer;
        std::size_t openDialogs;  // the user's open goes on to its dialog
        std::string onDisk;       // MIO.prg afterwards
    };
    // Each case adds " MIS CAMBIOS" to what the one before left.
    const Case cases[] = {
        {"cancel", platform::MsgAnswer::Cancel, 0, ";MIO\r\n"},
        {"save", platform::MsgAnswer::Yes, 1, ";MIO\r\n MIS CAMBIOS MIS CAMBIOS"},
    };
    std::size_t queries = 0;
    int boxes = 0;
    platform::MsgAnswer answer = platform::MsgAnswer::Cancel;
    platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        if (r.text != saveChanges) return platform::MsgAnswer::Ok;
        if (++boxes == 1) {
            EXPECT_TRUE(WaitUntil([&] { return Answered(queries); }, 10000));
        }
        return answer;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QPlainTextEdit* pane = Editor().RTPRG();
        pane->moveCursor(QTextCursor::End);
        QTest::keyClicks(pane, " MIS CAMBIOS");
        ASSERT_TRUE(Editor().Modified());
        const std::string edited = platform::FromQt(pane->toPlainText());
        boxes = 0;
        answer = c.answer;
        ++queries;
        offered.clear();
        messages.clear();
        Editor().Button("Nombre")->trigger();
        Main().Item("MAbrirPRG")->trigger();

        EXPECT_EQ(boxes, 1);
        EXPECT_EQ(messages, std::vector<std::string>({saveChanges}));
        EXPECT_EQ(offered.size(), c.openDialogs);
        EXPECT_EQ(Editor().CurrentPrgPath(), Program("MIO"));
        EXPECT_EQ(platform::FromQt(pane->toPlainText()), edited) << "the edit is gone";
        EXPECT_EQ(Editor().Modified(), c.answer == platform::MsgAnswer::Cancel);
        EXPECT_EQ(env.Bytes("programas/MIO.prg"), c.onDisk);
        EXPECT_EQ(env.Bytes("programas/RIEGO.prg"), ";RIEGO\r\n");
    }
    EXPECT_EQ(Queries(), std::vector<std::string>({"$01NAM61", "$01NAM61"}));

    // The answers were not kept for the next open, which asks for a file.
    offered.clear();
    Main().Item("MAbrirPRG")->trigger();
    EXPECT_EQ(offered.size(), 1u);
    EXPECT_EQ(Editor().CurrentPrgPath(), Program("MIO"));
}

}  // namespace
}  // namespace tavo::shell
