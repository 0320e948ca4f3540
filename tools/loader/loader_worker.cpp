/*
 * Runs load attempts on a worker thread: each one takes a file, connects, converts an object file
 * where needed, sends the records and closes the link. One cancel flag stops everything: the steps
 * test it between one another, timed waits wake on it, and the worker sets it itself when the user
 * declines to go on. The outcome is reported to the workstation before the view is told to finish.
 */
#include "tools/loader/loader_worker.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/common/language_table.h"

namespace tavo::loader {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

// The reporter has to be bound before this runs, because its flags are copied here once. The modem
// object is the last member declared, so the link, framers and cancel flag it refers to are
// already built when it is initialised.
LoaderWorker::LoaderWorker(LoaderView& view, tools::GuiBridge& bridge, LoaderResultReporter& reporter,
                           const LoaderSettings& settings, const std::vector<TargetEntry>& table,
                           LoaderOptions options)
    : view_(view),
      bridge_(bridge),
      reporter_(reporter),
      settings_(settings),
      table_(table),
      options_(std::move(options)),
      rs_(&bridge),
      storedLink_(options_.storedLink || reporter.StoredLink()),
      unattended_(reporter.Unattended()),
      programPath_(options_.programPath),
      programChosen_(!options_.programPath.empty()),
      modem_(rs_, modemFramer_, slash_, bridge, view, cancel_, options_.modem,
             [this](std::chrono::milliseconds duration) { WaitFor(duration); }) {
    DefaultLinkSettings(link_, settings_);
    rs_.LinkTimerInit();
}

// Cancel comes first so a waiting worker wakes up and the join can end; destroying a thread that
// is still joinable would terminate the process.
LoaderWorker::~LoaderWorker() {
    Cancel();
    Join();
}

bool LoaderWorker::Start() {
    cancel_ = false;
    // Running before the thread can look, so a Cancel meanwhile waits for it.
    running_ = true;
    try {
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        running_ = false;
        return false;
    }
    return true;
}

void LoaderWorker::Join() {
    // Called on the worker itself this does nothing, since a thread cannot join itself.
    if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void LoaderWorker::Cancel() {
    {
        // The flag changes under the lock so that a waiter cannot test it, find it clear and then
        // sleep through the notification.
        std::lock_guard<std::mutex> lock(waitLock_);
        cancel_ = true;
    }
    waitWake_.notify_all();
}

// Returns true when the full time has passed and false on Cancel. With Cancel already set, even a
// 3000 ms wait returns false at once.
bool LoaderWorker::WaitFor(std::chrono::milliseconds duration) {
    std::unique_lock<std::mutex> lock(waitLock_);
    return !waitWake_.wait_for(lock, duration, [this] { return cancel_.load(); });
}

// Counts from the worker's construction on the steady clock, so setting the system time does not
// disturb it.
std::int64_t LoaderWorker::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started_).count();
}

// Ending goes through the cancel flag: Run leaves its loop, closes the link and only then calls
// the view's Finish.
void LoaderWorker::FinishDialog() { Cancel(); }

void LoaderWorker::ClearCancel() {
    std::lock_guard<std::mutex> lock(waitLock_);
    cancel_ = false;
}

// Both flags are needed: the first makes the next attempt choose again, the second makes that
// choice open the dialog instead of keeping the old path.
void LoaderWorker::FileUnusable() {
    chooseFile_ = true;
    programChosen_ = false;
}

MsgAnswer LoaderWorker::Say(const std::string& text, MsgIcon icon, MsgButtons buttons) {
    platform::MessageRequest request;
    request.text = text;
    request.icon = icon;
    request.buttons = buttons;
    return bridge_.Message(request);
}

MsgAnswer LoaderWorker::SayKey(const char* key, MsgIcon icon, MsgButtons buttons) {
    return Say(tools::LookupText(key), icon, buttons);
}

std::string LoaderWorker::Text(const char* key, std::initializer_list<platform::FormatArg> args) const {
    return platform::FormatChecked(tools::LookupText(key), args);
}

void LoaderWorker::Process(const char* key) { view_.ShowProcess(tools::LookupText(key)); }

void LoaderWorker::Run() {
    running_ = true;
    loadSucceeded_ = false;
    // A path from the command line also passes through ChooseProgramFile, which then skips the
    // dialog but still resolves and shows the path.
    chooseFile_ = true;
    while (!cancel_) {
        retryRequested_ = false;
        if (chooseFile_) ChooseProgramFile();
        FileKind kind = FileKind::Error;
        if (programChosen_ && !cancel_) {
            kind = LoadProgramFile();
            if (kind == FileKind::Error) {
                programChosen_ = false;
            } else {
                // A repeat after this point keeps the same path without asking, but reads the file
                // again.
                chooseFile_ = false;
                if (!Connect()) kind = FileKind::Error;
            }
        }
        if (!cancel_ && kind == FileKind::Object) {
            const bool converted = VerifiEquipo() && !cancel_ && ReadVectorBlocks() && !cancel_ && BuildRecordFile();
            // A converted object file becomes Records and so falls into the transfer below within
            // the same attempt.
            kind = converted ? FileKind::Records : FileKind::Error;
        }
        if (!cancel_ && kind == FileKind::Records) {
            if (link_.UseModem) RemoteLoad();
            else DirectTransfer();
        }
        // Reached on success, failure and Cancel alike, so no attempt leaves the port open for the
        // next.
        CloseLink();
        if (cancel_) break;
        // An unattended run has no one to ask: one attempt decides.
        if (unattended_) break;
        // The user asked to load again after a failed image check.
        if (retryRequested_) continue;
        if (loadSucceeded_) break;
        if (SayKey("CTSendDlg.RepetirProceso.", MsgIcon::Question, MsgButtons::YesNo) == MsgAnswer::No) break;
    }
    reporter_.Report(loadSucceeded_);
    view_.Finish(loadSucceeded_);
    running_ = false;
}

void LoaderWorker::ChooseProgramFile() {
    if (!programChosen_) {
        const std::optional<std::string> chosen = view_.ChooseProgramFile();
        if (!chosen) {
            FinishDialog();
            return;
        }
        programPath_ = *chosen;
        programChosen_ = true;
    }
    hadProgram_ = true;
    std::error_code error;
    // The error-code overloads keep a bad path from throwing on the worker thread; the path then
    // stays as it was given.
    const std::filesystem::path full = std::filesystem::absolute(programPath_, error);
    if (!error && std::filesystem::exists(full, error)) programPath_ = full.string();
    view_.ShowProgramPath(programPath_);
}

bool LoaderWorker::Connect() {
    // A port that cannot be opened gets a few tries with the link's own
    // messages, not an endless round of them.
    bool connected = false;
    while (!connected) {
        bool open = false;
        // With the default of 3 tries, the third failure ends the attempt. A failed call comes
        // back here with a fresh set of tries.
        for (int tries = 0; !open && !cancel_ && tries < options_.maxOpenTries; ++tries) open = OpenLinkSession();
        if (!open || cancel_) return false;
        connected = DialWhenOwnCall();
        if (cancel_) return false;
        // Without the settings dialog nothing changes before the next call
        // unless the user asked for one: the attempt ends instead of dialling
        // again and again.
        if (!connected && storedLink_ && !redialWanted_) return false;
    }
    return true;
}

// False does not always end the attempt: Connect goes round again unless Cancel is set or the
// stored settings are used without a redial wish.
bool LoaderWorker::DialWhenOwnCall() {
    redialWanted_ = false;
    // A call someone else made is up already: the link watches it from the start.
    if (link_.UseModem && !link_.OwnModemCall) rs_.SetModemLine(true);
    if (!link_.UseModem || !link_.OwnModemCall) return true;
    switch (modem_.LoaderDialModem(link_)) {
        case DialOutcome::Connected: return true;
        case DialOutcome::Failed: return false;
        case DialOutcome::RetryWanted: redialWanted_ = true; return false;
        // This sets the cancel flag, so Connect returns false and Run ends without asking whether
        // to repeat.
        case DialOutcome::GivenUp: FinishDialog(); return false;
        case DialOutcome::Cancelled:
            // The link settings come back, where the number can be put right
            // or the load ended. Without them, Cancel ends the load.
            if (!storedLink_) ClearCancel();
            return false;
    }
    return false;
}

void LoaderWorker::CloseLink() {
    // Hanging up needs the port, so it comes before LinkClose. A number that needs no call leaves
    // ModemLineOpen false, and nothing is hung up.
    if (modem_.ModemLineOpen && link_.OwnModemCall) modem_.LoaderHangUpModem();
    if (rs_.LinkIsOpen()) rs_.LinkClose();
    openPort_.reset();
}

void LoaderWorker::ShowProgress(const ProgressUpdate& update) {
    view_.ShowState(Text("CTSendDlg.IDC_ESTADO.LINEAS_ENVIADAS.",
                         {std::int64_t{update.recordNumber}, std::int64_t{update.recordCount}}) +
                    "  ");
    // Time and bar are optional in an update; when one is absent, its field keeps what it last
    // showed.
    if (update.timeLeft) {
        const TimeLeft& left = *update.timeLeft;
        view_.ShowTimeLeft(left.minutes ? Text("CTSendDlg.IDC_TIEMPO.LINEAS_MINUTO.",
                                               {std::int64_t{left.first}, std::int64_t{left.second}})
                                        : Text("CTSendDlg.IDC_TIEMPO.LINEAS_SEGUNDO.", {std::int64_t{left.first}}));
    }
    if (update.permille) {
        char percent[16];
        // Integer division drops the tenths: 456 permille gives 45, padded to three places as " 45
        // %".
        std::snprintf(percent, sizeof percent, "%3i %%", *update.permille / 10);
        view_.ShowProgress(*update.permille, percent);
    }
}

}  // namespace tavo::loader
