#pragma once
// The loader's one worker thread: it runs the whole job, attempt after
// attempt (choose the file, load its lines, open the link and dial when the
// loader makes the modem call itself, check the controller and convert an
// object file, send the records to the boot loader or, through a modem, to
// the running controller by telegrams, hang its call up and close the link,
// ask whether to repeat) until one succeeds, the
// user declines, the run is unattended or Cancel is pressed; then it reports
// the result and ends the dialog.
//
// It reaches the dialog only through its LoaderView and the GuiBridge.
// Nothing spins: waits block on the port or on a condition variable that
// Cancel wakes. Every loop is bounded: a port that cannot be opened, a
// controller that does not answer or answers what it should not, a boot
// loader that stays busy, a controller that does not stop its program, all
// end the attempt after a fixed number of tries.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/message_box.h"
#include "platform/checked_format.h"
#include "tools/common/control_rs.h"
#include "tools/common/dollar_framer.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/modem_framer.h"
#include "tools/common/slash_framer.h"
#include "tools/common/srecord_framer.h"
#include "tools/loader/link_settings.h"
#include "tools/loader/loader_modem.h"
#include "tools/loader/loader_result_reporter.h"
#include "tools/loader/loader_view.h"
#include "tools/loader/remote_image.h"
#include "tools/loader/target_table.h"
#include "tools/loader/transfer_progress.h"

namespace tavo::loader {

struct LoaderOptions {
    std::string programPath;   // from the command line; empty: the file dialog
    bool storedLink = false;   // the stored link settings without the dialog
    // Fixed waits of the boot-loader transfer; tests shorten them.
    std::chrono::milliseconds firstRecordDelay{3000};
    std::chrono::milliseconds busyDelay{500};
    // Loading by telegrams: the controller writes its flash for this long
    // before it is asked how that went; its load state is asked again at
    // this pace while it stops its program, at most so many times.
    std::chrono::milliseconds flashWait{8000};
    std::chrono::milliseconds statePollDelay{500};
    int maxStatePolls = 240;
    // Bounds of the loops that wait on the line or the user.
    int maxOpenTries = 3;
    int maxResetRequestsUnattended = 300;
    int maxBusyInARow = 240;
    // The modem's waits.
    LoaderModemTiming modem;
};

class LoaderWorker {
public:
    LoaderWorker(LoaderView& view, tools::GuiBridge& bridge, LoaderResultReporter& reporter,
                 const LoaderSettings& settings, const std::vector<TargetEntry>& table, LoaderOptions options);
    ~LoaderWorker();
    LoaderWorker(const LoaderWorker&) = delete;
    LoaderWorker& operator=(const LoaderWorker&) = delete;

    // Starts the thread; false when it cannot be created.
    bool Start();
    // The thread's body; tests may run it on their own thread.
    void Run();
    // Cancel, from any thread: the worker stops at its next test, or at once
    // when it waits for a clock.
    void Cancel();
    void Join();

    bool Running() const { return running_.load(); }
    bool CancelRequested() const { return cancel_.load(); }
    bool Succeeded() const { return loadSucceeded_; }
    // A program file was given or chosen in this run: there was a load to do.
    bool HadProgram() const { return hadProgram_; }
    // The power-cycle window's Cancel clears it.
    std::atomic<bool>& ResetModeFlag() { return resetMode_; }

    // The records of the last program loaded, as sent.
    const std::vector<std::string>& RecordLines() const { return recordLines_; }
    const LinkSettings& Link() const { return link_; }

private:
    enum class FileKind { Error = -1, Object = 0, Records = 1 };

    // The attempt's steps.
    void ChooseProgramFile();
    FileKind LoadProgramFile();
    bool Connect();
    bool OpenLinkSession();
    // Dials when the settings ask the loader to make the call itself; true
    // when the attempt may go on.
    bool DialWhenOwnCall();
    bool VerifiEquipo();
    bool ReadVectorBlocks();
    bool BuildRecordFile();
    void DirectTransfer();
    bool EnterBootLoader();
    void StartResetMode();
    void StartDirectTransfer();
    std::optional<std::chrono::milliseconds> SendNextRecord();
    // Loading a running controller by telegrams (remote_load.cpp).
    void RemoteLoad();
    int IdentifyDevice();
    int CheckRecordKinds();
    int ReadLoadState();
    int WaitWhileStopping();
    int SendStopCommand(int code);
    int SendEraseCommand(int code);
    int ResumeCheck();
    int SendRecords();
    bool BuildRecordTelegram(std::string& telegram);
    int SendRecordTelegram(const std::string& telegram);
    bool ReadBackMemory();
    int CompareImageCrc();
    int SendFlashCommand();
    bool RemoteExchange(const std::string& request, const char* replyCode, std::string& reply);
    void CloseLink();

    // Helpers.
    platform::MsgAnswer Say(const std::string& text, platform::MsgIcon icon,
                            platform::MsgButtons buttons = platform::MsgButtons::Ok);
    platform::MsgAnswer SayKey(const char* key, platform::MsgIcon icon,
                               platform::MsgButtons buttons = platform::MsgButtons::Ok);
    std::string Text(const char* key, std::initializer_list<platform::FormatArg> args = {}) const;
    void Process(const char* key);
    void ShowProgress(const ProgressUpdate& update);
    void FinishDialog();
    bool WaitFor(std::chrono::milliseconds duration);
    std::int64_t NowMs() const;
    void FileUnusable();
    void ClearCancel();

    LoaderView& view_;
    tools::GuiBridge& bridge_;
    LoaderResultReporter& reporter_;
    const LoaderSettings settings_;
    const std::vector<TargetEntry>& table_;
    const LoaderOptions options_;

    tools::ControlRS rs_;
    tools::DollarFramer dollar_;
    tools::SRecordFramer records_;
    tools::SlashFramer slash_;
    tools::ModemFramer modemFramer_;
    std::optional<std::uint8_t> openPort_;

    LinkSettings link_;
    bool storedLink_;
    bool unattended_;
    std::string programPath_;
    bool programChosen_;
    bool chooseFile_ = true;
    std::string recordFilePath_;
    std::string linkConfigPath_;
    std::vector<std::string> objectLines_;
    std::vector<std::string> recordLines_;
    std::string vectorTable_;
    bool headerFound_ = false;
    int selectedModel_ = -1;
    bool loadSucceeded_ = false;
    bool hadProgram_ = false;
    bool redialWanted_ = false;

    std::size_t recordIndex_ = 0;
    int recordRetries_ = 0;
    int busyInARow_ = 0;
    bool transferDone_ = false;
    TransferProgress progress_;

    // Loading by telegrams: the file's record kind, the last record built,
    // the address the controller reported, the local copy of its memory, and
    // the user's wish (after a failed image check) to try again at once.
    std::uint8_t recordKind_ = kNotLoadable;
    std::uint16_t currentAddress_ = 0;
    int dataLength_ = 0;
    std::uint16_t loadStateAddress_ = 0;
    RemoteImage image_;
    bool retryRequested_ = false;

    std::atomic<bool> cancel_{false};
    std::atomic<bool> running_{false};
    std::atomic<bool> resetMode_{false};
    std::mutex waitLock_;
    std::condition_variable waitWake_;
    std::thread thread_;
    const std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    LoaderModem modem_;
};

}  // namespace tavo::loader
