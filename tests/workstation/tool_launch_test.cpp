// The tools started from the workstation's menus and from compile-and-send,
// end to end: the real workstation with the simulator behind COM1, the real
// TCOMP, TSEND and TSET (or the stand-in tool of fake_tool.cpp) started from
// the build's tool folder, and their words through the real libTavoDll.so on
// a block of the test's own.
#include <signal.h>
#include <unistd.h>

#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/widgets/qt_translations.h"
#include "platform/checked_format.h"
#include "platform/folders.h"
#include "platform/line_break_marks.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/picture.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/language_file.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/serial_control.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/tool_launch.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

namespace fs = std::filesystem;
using testing_support::WaitUntil;
using testing_support::WorkstationEnvironment;

// Generous: the tools are whole programs, slower to start under a sanitizer.
constexpr int kPatienceMs = 60000;

std::string ExeOf(pid_t pid) {
    std::error_code ignored;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/exe", ignored).filename().string();
}

class ToolLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env_.Started());
        state_.Apply();
        ASSERT_EQ(observer_.Load(), platform::SharedStateLibrary::LoadStatus::Loaded);
        fakeLog_ = env_.SystemFile("fake.log");
        setenv("TAVO_FAKE_LOG", fakeLog_.c_str(), 1);
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages_.push_back(r.text);
            if (r.buttons == platform::MsgButtons::YesNo) return answerYes_ ? platform::MsgAnswer::Yes : platform::MsgAnswer::No;
            // The editor's keep-changes question: changes are dropped.
            if (r.buttons == platform::MsgButtons::YesNoCancel) return platform::MsgAnswer::No;
            return platform::FirstButtonAnswer(r.buttons);
        });
    }
    void TearDown() override {
        // A real tool left showing its outcome goes with the test.
        for (pid_t pid : leftRunning_) kill(pid, SIGKILL);
        platform::SetMessageHandler(previous_);
        platform::SetSettingsProgram("");
        for (const char* name : {"TAVO_FAKE_TCOMP", "TAVO_FAKE_TSEND", "TAVO_FAKE_TSET", "TAVO_FAKE_LOG"}) unsetenv(name);
    }

    // The workstation as started with the "TAVO36" window set, its tools
    // named as given in the program INI.
    void StartWorkstation(const std::string& compiler = "TCOMP", const std::string& loader = "TSEND",
                          const std::string& setup = "TSET") {
        env_.NameTools(compiler, loader, setup);
        startup_ = std::make_unique<WorkstationStartup>(
            [](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
        ASSERT_TRUE(core::RunStartup(*startup_));
        ASSERT_TRUE(WaitUntil([this] { return !env_.Sim().Log().empty(); })) << "no polling";
    }

    MDITAVOvisual& Main() { return *startup_->MainWindow(); }
    core::LinkEngine& Engine() { return *startup_->Engine(); }
    bool PortOpen() { return Engine().Comm().PortOpen(); }

    // Runs `during` from inside the wait while a tool is awaited, until it
    // returns true.
    void WhileAwaited(std::function<bool(pid_t)> during) {
        duringTimer_.disconnect();
        QObject::connect(&duringTimer_, &QTimer::timeout, [this, during] {
            const pid_t pid = startup_->Tools()->AwaitedToolPid();
            if (pid <= 0) return;
            duringTimer_.stop();
            if (!during(pid) && !duringTimer_.isActive()) duringTimer_.start(10);
        });
        duringTimer_.start(10);
    }

    // What the workstation looked like while the tool ran.
    struct Seen {
        bool toolRunning = false;
        bool waitLoop = false;
        bool portOpen = false;
        short monitor = -1;
        std::string exe;
        bool closeRefused = false;
    };
    // Notes the state, tries to close the workstation, then ends the tool.
    void ObserveThenEnd(Seen& seen) {
        WhileAwaited([this, &seen](pid_t pid) {
            seen.toolRunning = startup_->Flags().ToolRunning;
            seen.waitLoop = Engine().WaitLoopActive();
            seen.portOpen = PortOpen();
            seen.monitor = observer_.GetTavoVisual();
            seen.exe = ExeOf(pid);
            seen.closeRefused = !Main().close();
            kill(pid, SIGTERM);
            return true;
        });
    }

    // The stand-in tools' starts ("monitor=") or their stored results ("stored=").
    std::vector<std::string> FakeLog(const std::string& kind = " monitor=") const {
        std::ifstream in(fakeLog_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find(kind) != std::string::npos) lines.push_back(line);
        }
        return lines;
    }

    // A program of the examples under a name of ours, opened in the editor.
    std::string OpenExample(const std::string& example, const std::string& name) {
        const std::string path = env_.SystemFile(name);
        const char* source = std::getenv("TAVO_SOURCE_DIR");
        fs::copy_file(fs::path(source ? source : TAVO_SOURCE_DIR_FALLBACK) / "data/examples" / example, path,
                      fs::copy_options::overwrite_existing);
        FrmEditor* editor = Main().Editor();
        editor->SetPendingName(path);
        editor->BRecuperar_Click();
        EXPECT_EQ(editor->CurrentPrgPath(), path);
        return path;
    }

    void CompileAndSendTheLampIntoTheBootLoader();

    bool PollingResumes() {
        env_.Sim().ClearLog();
        return WaitUntil([this] { return !env_.Sim().Log().empty(); });
    }

    WorkstationEnvironment env_;
    shared_state::testing::IsolatedState state_;
    platform::SharedStateLibrary observer_{TAVO_DLL_PATH};
    std::unique_ptr<WorkstationStartup> startup_;
    std::string fakeLog_;
    std::vector<std::string> messages_;
    bool answerYes_ = true;
    platform::MessageHandler previous_;
    QTimer duringTimer_;
    std::vector<pid_t> leftRunning_;
};

TEST_F(ToolLaunchTest, MenusStartTheRealToolsAndRestoreTheLinkWhenTheyEnd) {
    StartWorkstation();
    const std::string exeName = fs::path(startup_->Tools()->ToolPath(Tool::Compiler)).filename().string();
    EXPECT_EQ(exeName, "TCOMP") << "the INI's TCOMP.exe names the program TCOMP";
    struct Case {
        const char* item;
        const char* exe;
        short monitor;
        bool portOpenWhileRunning;
    } cases[] = {
        {"M_TCOMP", "TCOMP", MonitorStarted, true},
        {"M_TSEND", "TSEND", MonitorStarted, false},
        {"MTSetUp", "TSET", MonitorStarted | MonitorUnattended, false},
        // The toolbar's drop-down entries reach the same launchers.
        {"TAVOsend", "TSEND", MonitorStarted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        messages_.clear();
        Seen seen;
        ObserveThenEnd(seen);
        ASSERT_TRUE(Main().Item(c.item)->isEnabled());
        Main().Item(c.item)->trigger();
        EXPECT_EQ(seen.exe, c.exe);
        EXPECT_TRUE(seen.toolRunning);
        EXPECT_TRUE(seen.waitLoop);
        EXPECT_EQ(seen.portOpen, c.portOpenWhileRunning);
        EXPECT_EQ(seen.monitor, c.monitor);
        EXPECT_TRUE(seen.closeRefused);
        EXPECT_EQ(messages_, std::vector<std::string>{core::MessageLabels::Shared().Text("LblCancelarCierre")})
            << "a tool ended half-way is no failure of the menu launch";
        // Restored: nothing awaited, the port open, polling going on.
        EXPECT_FALSE(startup_->Flags().ToolRunning);
        EXPECT_FALSE(Engine().WaitLoopActive());
        EXPECT_EQ(observer_.GetTavoVisual(), 0);
        EXPECT_TRUE(PortOpen());
        EXPECT_TRUE(PollingResumes());
    }
    // The compiler launch leaves the programs folder current, where there is one.
    const fs::path programs = fs::path(platform::ProgramFolder()) / "Prg";
    if (fs::is_directory(programs)) {
        EXPECT_EQ(fs::current_path(), programs);
    }
}

// Compile-and-send of the TAVO36 example with the link stored beside it:
// the compiler, then the loader into the boot loader of peripheral 01.
void ToolLaunchTest::CompileAndSendTheLampIntoTheBootLoader() {
    StartWorkstation();
    const std::string program = OpenExample("tavo36_lamp.prg", "LAMP.PRG");
    // The link the loader takes without asking: peripheral 01 on COM1, 9600 baud.
    std::ofstream(env_.SystemFile("LAMP.cfg"), std::ios::binary) << "01 03 00 00 00 0\r\n";
    std::string loaderExe;
    short loaderMonitor = -1;
    WhileAwaited([&](pid_t pid) {
        // The compiler first; it closes by itself after a clean compile.
        EXPECT_EQ(ExeOf(pid), "TCOMP");
        EXPECT_FALSE(PortOpen());
        WhileAwaited([&](pid_t loader) {
            if (ExeOf(loader) != "TSEND") return false;
            loaderExe = ExeOf(loader);
            loaderMonitor = observer_.GetTavoVisual();
            // TSEND ends its load with a message for the technician, which
            // no one acknowledges here: once the boot loader has the whole
            // program, the test ends TSEND.
            EXPECT_TRUE(WaitUntil(
                [&] {
                    bool finished = false;
                    env_.Sim().WithController(1, [&](simulator::Controller& c) { finished = c.Boot().Finished(); });
                    return finished;
                },
                kPatienceMs));
            kill(loader, SIGTERM);
            return true;
        });
        return true;
    });
    Main().Trigger("MCompilarEnviar");
    EXPECT_EQ(loaderExe, "TSEND");
    EXPECT_EQ(loaderMonitor, MonitorStarted | MonitorStoredLink);
    EXPECT_TRUE(fs::exists(env_.SystemFile("LAMP.obj")));
    env_.Sim().WithController(1, [](simulator::Controller& c) {
        EXPECT_TRUE(c.Boot().Finished());
        EXPECT_FALSE(c.Boot().Memory().empty());
    });
    EXPECT_EQ(observer_.GetTComp(), ResultOk);
    // The loader ended without its word: the load counts as failed.
    EXPECT_EQ(messages_, std::vector<std::string>{core::MessageLabels::Shared().Text("LblEEP")});
    EXPECT_FALSE(startup_->Flags().ToolRunning);
    EXPECT_EQ(observer_.GetTavoVisual(), 0);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(Engine().ReplyTimerEnabled());
    EXPECT_TRUE(PollingResumes());
    (void)program;
}

TEST_F(ToolLaunchTest, CompileAndSendLoadsTheProgramIntoTheBootLoader) { CompileAndSendTheLampIntoTheBootLoader(); }

// COM1 set only in the workstation's own settings: the loader it starts
// opens that device too, not the one its environment would give it.
TEST_F(ToolLaunchTest, TheLoaderOpensTheDeviceTheWorkstationsPortsSectionSets) {
    platform::SetSettingsProgram("Tvisual30");
    ASSERT_TRUE(platform::SettingsStore("Tvisual30").SetString("Ports", "COM1", env_.Sim().SlavePath()));
    setenv("TAVO_COM1", env_.SystemFile("ttyUSB7").c_str(), 1);
    CompileAndSendTheLampIntoTheBootLoader();
}

TEST_F(ToolLaunchTest, ACompileWithErrorsSendsNothingAndSaysSo) {
    StartWorkstation();
    const std::string program = OpenExample("tavo36_lamp.prg", "BROKEN.PRG");
    Main().Editor()->RTPRG()->appendPlainText("ESTO NO ES UNA INSTRUCCION\n");
    int started = 0;
    WhileAwaited([&](pid_t pid) {
        ++started;
        leftRunning_.push_back(pid);  // TCOMP stays open with its errors
        return true;
    });
    Main().Trigger("MCompilarEnviar");
    // The changes were saved first (the question answered Yes).
    ASSERT_EQ(messages_.size(), 2u);
    EXPECT_EQ(messages_[1], core::MessageLabels::Shared().Text("LblECP"));
    EXPECT_EQ(observer_.GetTComp(), ResultFailed);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(PollingResumes());
    std::string saved;
    platform::ReadWholeFile(program, saved, platform::kSourceFileLimit);
    EXPECT_NE(saved.find("ESTO NO ES UNA INSTRUCCION"), std::string::npos);
}

// The stand-in tools show what the workstation makes of each result.
TEST_F(ToolLaunchTest, CompileAndSendTellsEachOutcomeByTheToolsWords) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND");
    const std::string program = OpenExample("tavo36_lamp.prg", "MIXER.PRG");
    const std::string object = program.substr(0, program.size() - 4) + ".obj";
    const std::string ecp = core::MessageLabels::Shared().Text("LblECP");
    const std::string eep = core::MessageLabels::Shared().Text("LblEEP");
    struct Case {
        const char* compiler;
        const char* loader;  // nullptr: the loader is not started
        std::string message;
    } cases[] = {
        {"ok", "ok", ""},
        // Reported in the word and then ended with exit status 1: the word decides.
        {"failed", nullptr, ecp},
        {"crash", nullptr, ecp},
        {"silent", nullptr, ecp},
        {"ok", "failed", eep},
        {"ok", "crash", eep},
        {"ok", "silent", eep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.compiler) + "/" + (c.loader ? c.loader : "-"));
        setenv("TAVO_FAKE_TCOMP", c.compiler, 1);
        setenv("TAVO_FAKE_TSEND", c.loader ? c.loader : "ok", 1);
        fs::remove(fakeLog_);
        messages_.clear();
        Main().Trigger("MCompilarEnviar");
        std::vector<std::string> expected{"FAKE_TCOMP monitor=3 [" + program + "]"};
        if (c.loader) expected.push_back("FAKE_TSEND monitor=5 [" + object + "]");
        EXPECT_EQ(FakeLog(), expected);
        EXPECT_EQ(messages_, c.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.message});
        EXPECT_FALSE(startup_->Flags().ToolRunning);
        EXPECT_EQ(observer_.GetTavoVisual(), 0);
        EXPECT_TRUE(PortOpen());
        EXPECT_TRUE(Engine().ReplyTimerEnabled());
    }
    // "Compilar y enviar como...": the loader shows its link settings.
    setenv("TAVO_FAKE_TCOMP", "ok", 1);
    fs::remove(fakeLog_);
    Main().Trigger("MCompilarEnviarComo");
    EXPECT_EQ(FakeLog().back(), "FAKE_TSEND monitor=1 [" + object + "]");
}

TEST_F(ToolLaunchTest, CompileAndSendGoesOnOnlyWithTheProgramSavedOnDisk) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND");
    FrmEditor* editor = Main().Editor();
    observer_.SetTavoVisual(9);

    // Changes, and the question answered No: nothing at all happens.
    OpenExample("tavo36_lamp.prg", "KEEP.PRG");
    editor->RTPRG()->appendPlainText("; cambio\n");
    answerYes_ = false;
    Main().Trigger("MCompilarEnviar");
    EXPECT_EQ(messages_.size(), 1u) << "only the question";
    EXPECT_TRUE(FakeLog().empty());
    EXPECT_EQ(observer_.GetTavoVisual(), 9);
    EXPECT_TRUE(PortOpen());

    // A save that writes nothing (the program emptied): no compile either,
    // and the file on disk is left as it was.
    answerYes_ = true;
    const std::string before = env_.Bytes("KEEP.PRG");
    editor->RTPRG()->clear();
    ASSERT_TRUE(editor->Modified());
    messages_.clear();
    Main().Trigger("MCompilarEnviar");
    EXPECT_EQ(messages_.size(), 1u) << "only the question";
    EXPECT_TRUE(FakeLog().empty());
    EXPECT_EQ(observer_.GetTavoVisual(), 9);
    EXPECT_EQ(env_.Bytes("KEEP.PRG"), before);

    // A listing in the editor, or a program whose file has gone since it
    // was opened: nothing is compiled, and a message says why, naming the file.
    const std::string listing = env_.SystemFile("KEEP.LST");
    std::ofstream(listing, std::ios::binary) << "0000 listado\r\n";
    const std::string gone = OpenExample("tavo36_lamp.prg", "GONE.PRG");
    fs::remove(gone);
    struct Case {
        std::string path;
        bool reopen;
        const char* label;
    } cases[] = {{gone, false, "LblPrgNoEncontrado"}, {listing, true, "LblNoEsPrg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.reopen) {
            editor->SetPendingName(c.path);
            editor->BRecuperar_Click();
        }
        ASSERT_EQ(editor->CurrentPrgPath(), c.path);
        messages_.clear();
        Main().Trigger("MCompilarEnviar");
        EXPECT_EQ(messages_, std::vector<std::string>{platform::FormatChecked(
                                 core::MessageLabels::Shared().Text(c.label), {c.path})});
        EXPECT_NE(messages_.front().find(c.path), std::string::npos);
        EXPECT_TRUE(FakeLog().empty());
        EXPECT_FALSE(startup_->Flags().ToolRunning);
        EXPECT_EQ(observer_.GetTavoVisual(), 9);
        EXPECT_TRUE(PortOpen());
    }
}

TEST_F(ToolLaunchTest, OfflineStaysOfflineAfterEveryToolRun) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND", "FAKE_TSET");
    OpenExample("tavo36_lamp.prg", "OFF.PRG");
    Main().Trigger("MtrabajarSinConexion");
    ASSERT_FALSE(PortOpen());
    ASSERT_TRUE(Main().WorkingWithoutConnection());

    Main().Trigger("MCompilarEnviar");
    // Only compiled: no loader, no message.
    ASSERT_EQ(FakeLog().size(), 1u);
    EXPECT_EQ(FakeLog()[0].rfind("FAKE_TCOMP monitor=3", 0), 0u);
    EXPECT_TRUE(messages_.empty());
    for (const char* item : {"M_TSEND", "MTSetUp"}) {
        Main().Trigger(item);
        EXPECT_FALSE(PortOpen()) << item;
    }
    EXPECT_EQ(FakeLog().size(), 3u);
    EXPECT_TRUE(Main().WorkingWithoutConnection());
    env_.Sim().ClearLog();
    testing_support::RunEventsFor(300);
    EXPECT_TRUE(env_.Sim().Log().empty()) << "nothing is polled offline";
}

TEST_F(ToolLaunchTest, AToolThatCannotStartIsReportedAndLeavesTheWorkstationFree) {
    StartWorkstation("NOEXISTE", "TSEND_NOEXISTE.EXE");
    // The program and the folder it was looked for in.
    const std::string folder = platform::JoinPath(platform::ProgramFolder(), "PC_TOOLS");
    const std::string designed = core::MessageLabels::Shared().Text("LblHerramientaNoArranca");
    Main().Trigger("M_TCOMP");
    Main().Trigger("M_TSEND");
    EXPECT_EQ(messages_, (std::vector<std::string>{platform::FormatChecked(designed, {"NOEXISTE.exe", folder}),
                                                   platform::FormatChecked(designed, {"TSEND_NOEXISTE.EXE", folder})}));
    EXPECT_NE(messages_.front().find(folder), std::string::npos);
    EXPECT_FALSE(startup_->Flags().ToolRunning);
    EXPECT_EQ(observer_.GetTavoVisual(), 0);
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(PollingResumes());

    // Compile-and-send: the same message, nothing more, the link back.
    OpenExample("tavo36_lamp.prg", "MISSING.PRG");
    messages_.clear();
    Main().Trigger("MCompilarEnviar");
    EXPECT_EQ(messages_, std::vector<std::string>{platform::FormatChecked(designed, {"NOEXISTE.exe", folder})});
    EXPECT_TRUE(PortOpen());
    EXPECT_TRUE(Main().close()) << "nothing keeps the workstation open";
}

// A crash, and a failure reported with the tool's exit status 1: the menu
// launches end as after a success, without a message.
TEST_F(ToolLaunchTest, AToolThatCrashesOrFailsEndsTheWaitWithoutAMessage) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND", "FAKE_TSET");
    for (const char* behaviour : {"crash", "failed"}) {
        for (const char* item : {"M_TCOMP", "M_TSEND", "MTSetUp"}) {
            SCOPED_TRACE(std::string(behaviour) + " " + item);
            for (const char* name : {"TAVO_FAKE_TCOMP", "TAVO_FAKE_TSEND", "TAVO_FAKE_TSET"}) setenv(name, behaviour, 1);
            Main().Trigger(item);
            EXPECT_TRUE(messages_.empty());
            EXPECT_FALSE(startup_->Flags().ToolRunning);
            EXPECT_FALSE(Engine().WaitLoopActive());
            EXPECT_EQ(observer_.GetTavoVisual(), 0);
            EXPECT_TRUE(PortOpen());
        }
    }
    EXPECT_EQ(FakeLog().size(), 6u);
    EXPECT_EQ(FakeLog(" stored=").size(), 3u) << "the failed runs reported";
    EXPECT_TRUE(PollingResumes());
}

// A tool that reports and stays open a while (a compiler showing its
// outcome) is reaped the moment it ends: no zombie until the next launch.
TEST_F(ToolLaunchTest, AToolThatEndsAfterReportingIsReapedWhenItEnds) {
    StartWorkstation("FAKE_TCOMP");
    setenv("TAVO_FAKE_TCOMP", "linger", 1);
    pid_t tool = -1;
    WhileAwaited([&tool](pid_t pid) {
        tool = pid;
        return true;
    });
    Main().Trigger("M_TCOMP");
    ASSERT_GT(tool, 0);
    EXPECT_FALSE(startup_->Flags().ToolRunning) << "the launch ended with the tool's word";
    const fs::path entry = "/proc/" + std::to_string(tool);
    EXPECT_TRUE(fs::exists(entry)) << "still showing its outcome";
    // A zombie keeps its entry in /proc; a reaped process has none.
    EXPECT_TRUE(WaitUntil([&entry] { return !fs::exists(entry); }, 10000));
}

TEST_F(ToolLaunchTest, EachLaunchWaitsForItsOwnRunsResult) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND");
    // The first run leaves ResultOk in the word; the second takes its time.
    setenv("TAVO_FAKE_TCOMP", "ok", 1);
    Main().Trigger("M_TCOMP");
    ASSERT_EQ(observer_.GetTComp(), ResultOk);
    setenv("TAVO_FAKE_TCOMP", "slow-ok", 1);
    Main().Trigger("M_TCOMP");
    // Had the wait taken the first run's word, the second run would not
    // have stored its own yet.
    EXPECT_EQ(FakeLog(" stored=").size(), 2u);
    EXPECT_EQ(FakeLog().size(), 2u);
}

TEST_F(ToolLaunchTest, ALaunchInsideAnotherWaitKeepsTheWorkstationOpenUntilBothEnd) {
    StartWorkstation("FAKE_TCOMP", "FAKE_TSEND");
    setenv("TAVO_FAKE_TSEND", "hang", 1);
    setenv("TAVO_FAKE_TCOMP", "ok", 1);
    bool runningAfterInner = false;
    bool portClosedAfterInner = false;
    WhileAwaited([&](pid_t loader) {
        Main().Trigger("M_TCOMP");
        runningAfterInner = startup_->Flags().ToolRunning;
        portClosedAfterInner = !PortOpen();
        kill(loader, SIGTERM);
        return true;
    });
    Main().Trigger("M_TSEND");
    EXPECT_TRUE(runningAfterInner) << "the loader was still awaited";
    EXPECT_TRUE(portClosedAfterInner) << "the loader still had the port";
    EXPECT_FALSE(startup_->Flags().ToolRunning);
    EXPECT_TRUE(PortOpen());
}

// The messages of the tool launching as the technician sees them.
TEST_F(ToolLaunchTest, MessagesDrawnInEveryLanguage) {
    for (const char* language : {"TAVOvisualSp.LNG", "TAVOvisualEn.LNG", "TAVOvisualFr.LNG"}) {
        core::MessageLabels labels;
        ASSERT_TRUE(core::ApplyLanguageToMessages(platform::JoinPath(platform::ProgramFolder(), language), labels));
        for (const char* label : {"LblHerramientaNoArranca", "LblECP", "LblEEP", "LblEPHC2", "LblNoEsPrg",
                                  "LblPrgNoEncontrado", "LblPrgNoLegible"}) {
            const bool toolMessage = std::string(label) == "LblHerramientaNoArranca";
            std::string text = platform::ExpandLineBreakMarks(
                toolMessage ? platform::FormatChecked(labels.Text(label), {"TCOMP.exe", "/opt/tavo/PC_TOOLS"})
                            : labels.Text(label),
                "\n");
            if (!toolMessage && text.find("%s") != std::string::npos) {
                text = platform::FormatChecked(text, {"/home/tecnico/Prg/LAMP.LST"});
            }
            if (std::string(language) != "TAVOvisualSp.LNG") {
                EXPECT_NE(labels.Text(label), core::MessageLabels().Text(label)) << language << " " << label;
            }
            EXPECT_FALSE(labels.Text(label).empty()) << language << " " << label;
            QMessageBox box(QMessageBox::NoIcon, "TAVOvisual", platform::ToQt(text));
            box.addButton(std::string(label) == "LblEPHC2" ? QMessageBox::Yes : QMessageBox::Ok);
            if (std::string(label) == "LblEPHC2") box.addButton(QMessageBox::No);
            testing_support::SavePicture(
                box, QString::fromStdString("tool_launch_" + platform::LanguageOfFile(language) + "_" + label + ".png"));
        }
    }
}

}  // namespace
}  // namespace tavo::shell
