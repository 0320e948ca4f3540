#pragma once
// Every exchange of the setup tool with a controller runs on one worker
// thread. Pages queue jobs; the worker serves them in order, opening the
// port before the first one and reconfiguring it when the settings changed,
// and reports each result to the page that queued it. A failed job drops
// the jobs queued after it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "tools/common/control_rs.h"
#include "tools/common/dollar_framer.h"
#include "tools/common/modem_framer.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/slash_framer.h"
#include "tools/setup/device_operations.h"
#include "tools/setup/modem_operations.h"
#include "tools/setup/setup_settings.h"
#include "tools/setup/setup_state.h"

namespace tavo::setup {

enum class SetupJob : std::uint8_t {
    ReadSetup = 1,
    ReadTexts = 2,
    WriteSetup = 3,
    Version = 4,
    ReadClock = 5,
    SetClock = 6,
    Restart = 7,
    HangUp = 8,
    Erase = 9,
    SimPin = 10,
};

inline constexpr std::size_t kJobQueueSlots = 20;

// What the worker needs of the dialog: the settings and the setup it works
// on, and where results and status texts go. The callbacks are posted to the
// user-interface thread through the bridge.
struct SetupWorkerHost {
    SetupSettings* settings = nullptr;
    SetupState* state = nullptr;
    std::string cacheFolder;
    std::atomic<std::uint8_t>* resetKind = nullptr;
    std::atomic<bool>* readLiteralsWanted = nullptr;
    std::atomic<bool>* readDescriptionsWanted = nullptr;
    // The page `page` learns how job `job` ended.
    std::function<void(int page, SetupJob job, bool ok)> jobResult;
    // A language key for the status line ("Status.Ready.", ...).
    std::function<void(const std::string& key)> status;
    // The worker has stopped: port closed, line hung up.
    std::function<void()> ended;
    // The line's state changed (dialling began or ended, hung up): the link
    // page greys or frees its controls.
    std::function<void()> lineChanged;
    // What the erase page chose (0-3).
    std::atomic<std::uint8_t>* eraseKind = nullptr;
    // Pauses of the modem steps are divided by this; tests shorten them.
    int modemPauseScale = 1;
};

class SetupWorker {
public:
    SetupWorker(SetupWorkerHost host, tools::GuiBridge* bridge);
    ~SetupWorker();
    SetupWorker(const SetupWorker&) = delete;
    SetupWorker& operator=(const SetupWorker&) = delete;

    // Starts the thread; false when it cannot be started.
    bool Start();
    // Queues a job for `page`; false (and the user told) when the queue is full.
    bool QueueJob(SetupJob job, int page);
    // Asks the worker to end after the job it runs; `ended` follows.
    void Stop();
    // Blocks until the thread has ended.
    void Join();

    // Set by the dialog when the user leaves the link page with changes.
    void ReopenLink() { reopenLink_ = true; }
    void UpdatePeripheral() { updatePeripheral_ = true; }

    bool Running() const { return running_; }
    bool JobRunning() const { return jobRunning_; }
    bool Dialling() const { return dialling_; }
    bool ModemLineUp() const { return modemLineUp_; }
    void SetModemLine(bool up, bool owns) {
        modemLineUp_ = up;
        ownsModemLine_ = owns;
    }
    std::size_t QueuedJobs() const;
    // Stops a dialling in progress (the link page's hang-up while no line is up).
    void CancelDial() { cancelDial_ = true; }
    std::atomic<bool>& StopFlag() { return stop_; }

private:
    struct QueuedJob {
        SetupJob job;
        int page;
    };
    void Run();
    bool PrepareLink(SetupJob job);
    bool RunJob(SetupJob job);
    void Post(std::function<void()> call);
    void Status(const std::string& key);
    ModemContext Modem();
    void LineChanged();

    SetupWorkerHost host_;
    tools::GuiBridge* bridge_;
    tools::ControlRS link_;
    tools::DollarFramer dollar_;
    tools::SlashFramer slash_;
    tools::ModemFramer modem_;
    int openPort_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<QueuedJob> queue_;
    std::thread thread_;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> running_ {false};
    std::atomic<bool> reopenLink_ {false};
    std::atomic<bool> updatePeripheral_ {false};
    std::atomic<bool> jobRunning_ {false};
    std::atomic<bool> dialling_ {false};
    std::atomic<bool> modemLineUp_ {false};
    std::atomic<bool> ownsModemLine_ {true};
    std::atomic<bool> cancelDial_ {false};
};

}  // namespace tavo::setup
