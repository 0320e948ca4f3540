#include "workstation/shell/tool_launch.h"

#include <unistd.h>

#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/checked_format.h"
#include "platform/file_name_text.h"
#include "platform/folders.h"
#include "platform/line_break_marks.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/modem_flags.h"
#include "workstation/core/serial_control.h"

namespace tavo::shell {
namespace {

using platform::SharedStateExport;

// Between two looks at the tool's word the wait sleeps in the event loop
// this long at most; window and serial events wake it at once.
constexpr int kLookIntervalMs = 20;

struct ToolWords {
    SharedStateExport get;
    SharedStateExport set;
};

ToolWords WordsOf(Tool tool) {
    switch (tool) {
        case Tool::Compiler: return {SharedStateExport::GetTComp, SharedStateExport::SetTComp};
        case Tool::Loader: return {SharedStateExport::GetTSend, SharedStateExport::SetTSend};
        case Tool::Setup: return {SharedStateExport::GetTSetup, SharedStateExport::SetTSetup};
    }
    return {SharedStateExport::GetTComp, SharedStateExport::SetTComp};
}

// Where the tools are looked for: PC_TOOLS beside the workstation.
std::string ToolsFolder(const std::string& programFolder) { return platform::JoinPath(programFolder, "PC_TOOLS"); }

// Why the program in the editor cannot be compiled, as the label of the
// message that says so; nullptr when it can. Only a program file on disk is
// handed to the compiler: a listing or a file that has gone since it was
// opened is the technician's to sort out, not TCOMP's.
const char* ProgramRefusal(const std::string& path) {
    if (path.size() < 5 || platform::AsciiUpper(path.substr(path.size() - 4)) != ".PRG") return "LblNoEsPrg";
    if (::access(path.c_str(), R_OK) == 0) return nullptr;
    return errno == ENOENT || errno == ENOTDIR ? "LblPrgNoEncontrado" : "LblPrgNoLegible";
}

}  // namespace

ToolLauncher::ToolLauncher(Setup setup) : setup_(std::move(setup)) {}

ToolLauncher::~ToolLauncher() = default;

const std::string& ToolLauncher::ExeName(Tool tool) const {
    switch (tool) {
        case Tool::Compiler: return setup_.ini->CompilerExe;
        case Tool::Loader: return setup_.ini->LoaderExe;
        case Tool::Setup: return setup_.ini->SetupExe;
    }
    return setup_.ini->CompilerExe;
}

std::string ToolLauncher::ToolPath(Tool tool) const {
    return platform::ExecutableInFolder(ToolsFolder(setup_.programFolder), ExeName(tool));
}

pid_t ToolLauncher::AwaitedToolPid() const { return awaited_.empty() ? -1 : awaited_.back()->Pid(); }

// Names the program and the folder it was looked for in, the two things a
// technician checks first.
void ToolLauncher::ShowFailureToOpen(Tool tool) const {
    platform::ShowMessage(platform::FormatChecked(setup_.labels->Text("LblHerramientaNoArranca"),
                                                  {ExeName(tool), ToolsFolder(setup_.programFolder)}));
}

bool ToolLauncher::LibraryReady(Tool tool) {
    platform::SharedStateLibrary& library = *setup_.library;
    if (!library.IsLoaded()) (void)library.Load({});
    const ToolWords words = WordsOf(tool);
    const bool ready = library.IsLoaded() && library.Has(SharedStateExport::SetTavoVisual) &&
                       library.Has(words.get) && library.Has(words.set);
    // No result could ever arrive: the tool is not started.
    if (!ready) ShowFailureToOpen(tool);
    return ready;
}

short ToolLauncher::ToolWord(Tool tool) const {
    switch (tool) {
        case Tool::Compiler: return setup_.library->GetTComp();
        case Tool::Loader: return setup_.library->GetTSend();
        case Tool::Setup: return setup_.library->GetTSetup();
    }
    return 0;
}

void ToolLauncher::SetToolWord(Tool tool, short value) const {
    switch (tool) {
        case Tool::Compiler: setup_.library->SetTComp(value); break;
        case Tool::Loader: setup_.library->SetTSend(value); break;
        case Tool::Setup: setup_.library->SetTSetup(value); break;
    }
}

bool ToolLauncher::ModemHoldsPort() const { return setup_.modem && setup_.modem->ModemConversationRunning(); }

void ToolLauncher::ToolStarts() {
    ++toolsRunning_;
    setup_.flags->ToolRunning = true;
}

void ToolLauncher::ToolDone() {
    // A launch made inside the wait of another ends first; the workstation
    // still may not close while the outer one waits.
    if (toolsRunning_ > 0) --toolsRunning_;
    setup_.flags->ToolRunning = toolsRunning_ > 0;
}

bool ToolLauncher::ReleasePort() {
    core::SerialControl& comm = setup_.engine->Comm();
    const bool wasOpen = comm.PortOpen();
    setup_.engine->SetReplyTimerEnabled(false);
    if (wasOpen) (void)comm.SetPortOpen(false);
    return wasOpen;
}

void ToolLauncher::ReopenPort() {
    core::SerialControl& comm = setup_.engine->Comm();
    comm.SetInBufferCount(0);
    // Another program may hold the port now; polling then stays stopped
    // until the link is opened again, as after any failed open.
    if (!comm.PortOpen()) (void)comm.SetPortOpen(true);
}

ToolLauncher::Run ToolLauncher::StartAndWait(Tool tool, const std::vector<std::string>& arguments) {
    std::erase_if(reporting_, [](Reporting& r) { return !r.ended && !r.process->Running(); });
    Run run;
    SetToolWord(tool, ResultPending);
    // The tool is handed a COM number; it must open the device this
    // workstation opens for it.
    platform::HandSerialPortsToStartedPrograms();
    auto process = std::make_unique<platform::ProcessLauncher>();
    if (!process->Start(ToolPath(tool), arguments)) {
        ShowFailureToOpen(tool);
        return run;
    }
    run.started = true;
    run.word = Wait(tool, *process);
    if (process->Running()) ReapWhenEnded(std::move(process));
    return run;
}

void ToolLauncher::ReapWhenEnded(std::unique_ptr<platform::ProcessLauncher> process) {
    // Without a way to hear of its end (an old kernel), it is reaped at the
    // next launch.
    if (process->EndNotice() < 0) {
        reporting_.push_back({std::move(process), nullptr});
        return;
    }
    auto ended = std::make_unique<QSocketNotifier>(process->EndNotice(), QSocketNotifier::Read);
    platform::ProcessLauncher* watched = process.get();
    QObject::connect(ended.get(), &QSocketNotifier::activated, ended.get(), [this, watched] {
        auto it = std::find_if(reporting_.begin(), reporting_.end(),
                               [watched](const Reporting& r) { return r.process.get() == watched; });
        if (it == reporting_.end()) return;
        // The notifier is the sender here: it goes once its signal is over.
        it->ended->setEnabled(false);
        it->ended.release()->deleteLater();
        (void)it->process->Running();
        reporting_.erase(it);
    });
    reporting_.push_back({std::move(process), std::move(ended)});
}

short ToolLauncher::Wait(Tool tool, platform::ProcessLauncher& process) {
    setup_.engine->BeginExternalWait();
    awaited_.push_back(&process);
    short word = 0;
    for (;;) {
        word = ToolWord(tool);
        if (word != ResultPending) break;
        if (!process.Running()) {
            // It may have stored its word just before it ended.
            word = ToolWord(tool);
            break;
        }
        QEventLoop loop;
        QTimer::singleShot(kLookIntervalMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
    awaited_.pop_back();
    setup_.engine->EndExternalWait();
    return word;
}

void ToolLauncher::M_TCOMP_Click() {
    // The compiler's file dialog opens in the programs folder, here and in
    // every later compiler launch of this run.
    (void)::chdir(platform::JoinPath(setup_.programFolder, "Prg").c_str());
    ToolStarts();
    if (LibraryReady(Tool::Compiler)) {
        setup_.library->SetTavoVisual(MonitorStarted);
        // The port stays open: polling goes on while the compiler runs.
        (void)StartAndWait(Tool::Compiler, {});
        setup_.library->SetTavoVisual(0);
    }
    ToolDone();
}

void ToolLauncher::M_TSEND_Click() { LaunchWithPortReleased(Tool::Loader, MonitorStarted); }

void ToolLauncher::MTSetUp_Click() { LaunchWithPortReleased(Tool::Setup, MonitorStarted | MonitorUnattended); }

void ToolLauncher::LaunchWithPortReleased(Tool tool, short monitorWord) {
    if (ModemHoldsPort()) return;
    const bool wasOpen = ReleasePort();
    ToolStarts();
    if (LibraryReady(tool)) {
        if (core::ShareSerialSettings(*setup_.library, setup_.handOver())) {
            setup_.library->SetTavoVisual(monitorWord);
            (void)StartAndWait(tool, {});
            setup_.library->SetTavoVisual(0);
        } else {
            ShowFailureToOpen(tool);
        }
    }
    ToolDone();
    // Working offline stays offline: the port comes back only when it was open.
    if (wasOpen) ReopenPort();
    setup_.engine->ProximTelegrama();
}

void ToolLauncher::BCompilaEnvia(bool muestraCfg, const ProgramInEditor& editor) {
    if (ModemHoldsPort()) return;
    if (editor.modified()) {
        const std::string question = platform::ExpandLineBreakMarks(setup_.labels->Text("LblEPHC2"), "\n");
        if (platform::ShowMessage(question, {}, platform::MsgButtons::YesNo) != platform::MsgAnswer::Yes) return;
        // Without the file on disk there is nothing to compile: a failed or
        // cancelled save has already said so.
        if (!editor.save()) return;
    }
    const std::string program = editor.path();
    if (const char* refusal = ProgramRefusal(program)) {
        platform::ShowMessage(platform::FormatChecked(setup_.labels->Text(refusal), {platform::FileNameText(program)}),
                              {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return;
    }
    ToolStarts();
    const bool wasOpen = ReleasePort();
    if (LibraryReady(Tool::Compiler)) {
        setup_.library->SetTavoVisual(MonitorStarted | MonitorUnattended);
        const Run compiled = StartAndWait(Tool::Compiler, {program});
        // A missing library function for the loader is reported when it
        // is needed, below.
        (void)core::ShareSerialSettings(*setup_.library, setup_.handOver());
        setup_.library->SetTavoVisual(muestraCfg ? MonitorStarted : (MonitorStarted | MonitorStoredLink));
        if (wasOpen && compiled.started) {
            const short result = setup_.library->GetTComp();
            if (result == ResultOk) {
                const std::string object = program.substr(0, program.size() - 4) + ".obj";
                if (LibraryReady(Tool::Loader)) {
                    const Run sent = StartAndWait(Tool::Loader, {object});
                    const short loaded = setup_.library->GetTSend();
                    if (sent.started && (loaded == ResultFailed || loaded == ResultPending)) {
                        platform::ShowMessage(setup_.labels->Text("LblEEP"));
                    }
                }
            } else if (result == ResultFailed || result == ResultPending) {
                // ResultPending here: the compiler ended without a result.
                platform::ShowMessage(setup_.labels->Text("LblECP"));
            }
        }
        setup_.library->SetTavoVisual(0);
    }
    ToolDone();
    if (wasOpen) {
        ReopenPort();
        setup_.engine->SetReplyTimerEnabled(true);
        editor.focus();
    }
}

}  // namespace tavo::shell
