/*
 * Runs queued jobs against the controller one after another on a thread of its own. QueueJob adds
 * a job under the mutex and wakes Run, which prepares the port and the modem call, carries out the
 * job and hands status and result to the host's callbacks, through the bridge when there is one. A
 * job stays at the front of the queue while it runs; success removes it, while a failure or an
 * unusable link empties the queue. Start launches the thread, and Stop followed by Join ends it.
 */
#include "tools/setup/setup_worker.h"

#include "platform/message_box.h"
#include "tools/common/language_table.h"

namespace tavo::setup {
namespace {

const char* StatusKey(SetupJob job) {
    switch (job) {
    case SetupJob::ReadSetup: return "Status.LeerSetup.";
    case SetupJob::WriteSetup: return "Status.GrabaSetup.";
    case SetupJob::Version: return "Status.Version.";
    case SetupJob::SetClock: return "Status.GrabaHora.";
    case SetupJob::Restart: return "Status.Reset.";
    case SetupJob::HangUp: return "Status.ColgarLinea.";
    case SetupJob::SimPin: return "Status.EnviarPIN.";
    // ReadTexts, ReadClock and Erase have no status text here, so Run posts none when they begin.
    default: return nullptr;
    }
}

}  // namespace

SetupWorker::SetupWorker(SetupWorkerHost host, tools::GuiBridge* bridge)
    : host_(std::move(host)), bridge_(bridge), link_(bridge) {}

SetupWorker::~SetupWorker() {
    // The thread uses this object's members, so it has to be finished before they are destroyed.
    // Stop only asks; Join waits until the current job has returned.
    Stop();
    Join();
}

bool SetupWorker::Start() {
    stop_ = false;
    reopenLink_ = false;
    updatePeripheral_ = false;
    try {
        // An earlier thread must have been joined by now, because assigning over a joinable
        // std::thread terminates the program.
        thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    running_ = true;
    return true;
}

bool SetupWorker::QueueJob(SetupJob job, int page) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The running job still holds its slot, so it counts towards the limit.
        if (queue_.size() < kJobQueueSlots) {
            queue_.push_back({job, page});
            wake_.notify_one();
            return true;
        }
    }
    // Shown after the mutex is released, so the worker can go on with its queue while the message
    // is up.
    platform::ShowMessage(tools::LookupText("ControlRS.NoMoreProcess."));
    return false;
}

void SetupWorker::Stop() {
    {
        // Setting the flag under the mutex keeps it from falling between the worker's test and its
        // going to sleep, where the wake-up would be lost.
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
}

void SetupWorker::Join() {
    if (thread_.joinable()) thread_.join();
}

std::size_t SetupWorker::QueuedJobs() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queue_.size();
}

// Callbacks travel by value: the dialog may run them after the worker is gone.
void SetupWorker::Status(const std::string& key) {
    if (host_.status) Post([status = host_.status, key] { status(key); });
}

void SetupWorker::LineChanged() {
    if (host_.lineChanged) Post(host_.lineChanged);
}

ModemContext SetupWorker::Modem() {
    return {link_, modem_, slash_, bridge_, *host_.settings, cancelDial_,
            [this](const std::string& key) { Status(key); }, host_.modemPauseScale};
}

void SetupWorker::Post(std::function<void()> call) {
    if (!call) return;
    if (bridge_)
        bridge_->Post(std::move(call));
    else
        call();
}

// Opens the port, or reconfigures or changes it after the user changed the
// settings, then dials when a modem is used. False: the job cannot run.
bool SetupWorker::PrepareLink(SetupJob job) {
    const SetupSettings& s = *host_.settings;
    if (link_.ModemLineDropped()) {
        // The line went down under the last job: a call of the tool's own
        // is dialled again, one taken over is gone.
        modemLineUp_ = false;
        link_.SetModemLine(false);
        if (ownsModemLine_) reopenLink_ = true;
    }
    // Reads and clears the flag in one step, so a request made by another thread in between is not
    // lost.
    if (updatePeripheral_.exchange(false)) {
        dollar_.Peripheral = s.NumPerif;
        slash_.Peripheral = s.NumPerif;
    }
    if (!link_.LinkIsOpen() || reopenLink_.exchange(false)) {
        bool ok = false;
        // An open port with the same index only takes the new parameters; a different one is
        // closed first and opened afresh.
        if (link_.LinkIsOpen() && openPort_ == s.Puerto) {
            ok = link_.LinkConfigure(s.Baudios, s.Paridad, s.Longitud, s.StopBits, s.TimeoutRS, -1);
        } else {
            if (link_.LinkIsOpen()) link_.LinkClose();
            // Stays -1 if the open fails, so no port index from the settings can match it.
            openPort_ = -1;
            ok = link_.LinkOpen(s.Puerto, s.Baudios, s.Paridad, s.Longitud, s.StopBits, s.TimeoutRS, -1);
            if (ok) openPort_ = s.Puerto;
        }
        if (ok) {
            dollar_.Peripheral = s.NumPerif;
            slash_.Peripheral = s.NumPerif;
            link_.Retries = static_cast<int>(s.Repeticiones);
        }
        // SimPin goes through without a call: it does not dial here, and the last test of this
        // method does not ask it for a line. A line taken over from the workstation is not dialled
        // either.
        if (link_.LinkIsOpen() && s.UsarModem && ownsModemLine_ && job != SetupJob::SimPin) {
            dialling_ = true;
            LineChanged();
            ModemContext modem = Modem();
            modemLineUp_ = DialModem(modem);
            dialling_ = false;
        }
        LineChanged();
    }
    if (!link_.LinkIsOpen()) return false;
    // A call taken over from the workstation is watched as one of the tool's own.
    if (s.UsarModem && modemLineUp_ && !ownsModemLine_) link_.SetModemLine(true);
    // With a modem in use, an open port is not enough: if dialling failed, the job is refused and
    // Run empties the queue.
    return !(s.UsarModem && !modemLineUp_ && job != SetupJob::SimPin);
}

bool SetupWorker::RunJob(SetupJob job) {
    // Built afresh for each job, so the reset kind is the one chosen when the job starts, or 0
    // without a source. The pointer to stop_ gives the job access to the stop request while it
    // runs.
    DeviceContext c {link_, bridge_, &stop_, *host_.state, host_.cacheFolder,
                     host_.resetKind ? host_.resetKind->load() : std::uint8_t{0}};
    switch (job) {
    case SetupJob::ReadSetup: return ReadSetupFromDevice(c, dollar_);
    case SetupJob::ReadTexts: {
        bool ok = true;
        // A part that is not wanted, or has no flag, is skipped and counts as success. If the
        // literals fail, the descriptions are not tried.
        if (host_.readLiteralsWanted && *host_.readLiteralsWanted) ok = ReadLiteralsFromDevice(c, dollar_);
        if (ok && host_.readDescriptionsWanted && *host_.readDescriptionsWanted)
            ok = ReadDescriptionsFromDevice(c, dollar_);
        return ok;
    }
    case SetupJob::WriteSetup: return WriteSetupToDevice(c, dollar_);
    case SetupJob::Version: return ReadDeviceVersion(c, slash_);
    case SetupJob::ReadClock: return ReadDeviceClock(c, slash_);
    case SetupJob::SetClock: return SetDeviceClock(c, slash_);
    case SetupJob::Restart: return RestartDevice(c, slash_);
    case SetupJob::HangUp: {
        ModemContext modem = Modem();
        HangUpModem(modem);
        // From now on the tool dials itself, also after taking over the
        // workstation's line.
        modemLineUp_ = false;
        ownsModemLine_ = true;
        return true;
    }
    case SetupJob::Erase: {
        ModemContext modem = Modem();
        return EraseDevice(modem, host_.eraseKind ? host_.eraseKind->load() : std::uint8_t{0});
    }
    case SetupJob::SimPin: {
        ModemContext modem = Modem();
        return EnterSimPin(modem);
    }
    }
    return false;
}

void SetupWorker::Run() {
    link_.LinkTimerInit();
    for (;;) {
        QueuedJob next {};
        {
            std::unique_lock<std::mutex> lock(mutex_);
            // Idle means asleep: a queued job or the stop request wakes it.
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stopping takes precedence over waiting jobs: those still in the queue are not run.
            if (stop_) break;
            // Copied rather than removed, so QueuedJobs counts the job until it has ended.
            next = queue_.front();
        }
        if (!PrepareLink(next.job)) {
            // The next job tries the port again; nothing is reported, the
            // link said what went wrong.
            reopenLink_ = true;
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.clear();
            continue;
        }
        jobRunning_ = true;
        if (const char* key = StatusKey(next.job)) Status(key);
        const bool ok = RunJob(next.job);
        jobRunning_ = false;
        Status("Status.Ready.");
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Jobs behind a failed one go with it, including those added while it ran, and no
            // result is posted for them.
            if (ok)
                queue_.pop_front();
            else
                queue_.clear();
        }
        // Sent after the queue is updated and the mutex released, so a callback that queues
        // another job finds the slot free and does not deadlock.
        if (host_.jobResult) Post([result = host_.jobResult, next, ok] { result(next.page, next.job, ok); });
    }
    // Only a call the tool dialled itself is hung up; one taken over from the workstation is left
    // alone. This comes before the port is closed because the modem is reached through the link.
    if (modemLineUp_ && ownsModemLine_) {
        ModemContext modem = Modem();
        HangUpModem(modem);
        modemLineUp_ = false;
    }
    if (link_.LinkIsOpen()) link_.LinkClose();
    running_ = false;
    // Posted last, when the port is closed and running_ is already false.
    if (host_.ended) Post(host_.ended);
}

}  // namespace tavo::setup
