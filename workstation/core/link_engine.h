#pragma once
// The polling engine of the link window: which telegram goes out next, the
// reply time-out and the attempt count, the receive event that collects,
// validates and hands over each reply, the traces, the event log and the
// ".LEC" recording. Driven only by events: the serial control's receive
// event, the reply timer and calls from windows. Nothing waits in a loop.
#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <string>
#include <unordered_map>

#include "protocol/modem_lines.h"
#include "workstation/core/bounded_trace.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/modem_flags.h"
#include "workstation/core/telegram_lists.h"

namespace tavo::platform {
class SettingsStore;
}

namespace tavo::core {

struct ProgramIni;
class MainWindowServices;
class ReplyDispatcher;
class SerialControl;

// The traces the link window shows.
enum class Trace { LXivato, LCommOut, LEntraCommManual };

// Time as the engine sees it; tests replace it.
struct LinkClock {
    std::function<double()> seconds;  // a clock that never jumps, in seconds
    std::function<std::chrono::system_clock::time_point()> now;
    static LinkClock System();
};

class LinkEngine : public QObject {
    Q_OBJECT
public:
    static constexpr std::size_t kTraceCapacity = 2000;
    static constexpr std::size_t kEventLogCapacity = 256 * 1024;

    LinkEngine(SerialControl& comm, MainWindowServices& services, ReplyDispatcher& dispatcher,
               ModemFlags& modem, const MessageLabels& labels = MessageLabels::Shared(),
               LinkClock clock = LinkClock::System(), QObject* parent = nullptr);
    ~LinkEngine() override;

    // The link window's load: line settings, stored link settings, receive
    // thresholds, the cyclic service, then the link start. Without a store
    // the control's settings, the attempts and the time-out stay as they are.
    void Load(const platform::SettingsStore* store);

    // Reloads the stored link settings into the control and the engine, and
    // the folders and language name of the program INI file into `ini`.
    void Inicialitza(const platform::SettingsStore& store, const std::string& iniPath, ProgramIni& ini);

    void IniciaConversacion();
    // Offline working on or off, as its menu item's check mark says now.
    void MtrabajarSinConexion_Click();
    void ProximTelegrama();
    void TimReenganche_Timer();
    void CommTAVO_OnComm();
    void RemoveWindowTelegrams(const std::string& pattern);
    void Purga1Scan() { lists_.Purga1Scan(); }
    // Empties what has arrived and not been read (the modem dialogue's use).
    void ClearRxBuffer() { EmptyReceiveBuffers(); }

    // Queues a telegram typed in the link window, as typed or framed with
    // its checksum and ";".
    void QueueManualTelegram(const std::string& text, bool withChecksum);
    // A line for the manual replies list (the dispatcher's use).
    void AddManualReply(const std::string& line);
    void ClearManualReplies() { ClearTrace(Trace::LEntraCommManual); }

    // Told of every one-shot entry given up, after repeated invalid replies
    // (line: the event-log line without its time) or at its last time-out
    // (line empty); recording: whether the line dialogue is recorded.
    using OneShotGiveUp = std::function<void(const TelegramEntry& entry, const std::string& line, bool recording)>;
    void SetOneShotGiveUpHandler(OneShotGiveUp handler) { oneShotGiveUp_ = std::move(handler); }

    TelegramLists& Lists() { return lists_; }
    const TelegramLists& Lists() const { return lists_; }

    // The attempts, the reply and call time-outs and their saved defaults,
    // as loaded and as the advanced dialog changes them; the reply timer
    // takes the new time-out at once.
    const LinkRetrySettings& Retry() const { return retry_; }
    void SetRetry(const LinkRetrySettings& retry);
    int NumReintents() const { return numReintents_; }
    void SetNumReintents(int n);
    // The reply time-out; also the pause after an invalid reply.
    int ReplyTimeoutMs() const { return replyTimer_.interval(); }
    void SetReplyTimeoutMs(int ms);
    bool ReplyTimerEnabled() const { return replyTimer_.isActive(); }
    void SetReplyTimerEnabled(bool enabled);

    bool WaitLoopActive() const { return waitLoopActive_ || externalWaits_ > 0; }
    // A wait of another procedure (the modem dialogue) that keeps window
    // events flowing: the main window's Exit waits for it too.
    void BeginExternalWait() { ++externalWaits_; }
    void EndExternalWait() { if (externalWaits_ > 0) --externalWaits_; }
    // The serial control the engine talks through.
    SerialControl& Comm() { return comm_; }
    bool StartPollingAfterSettings() const { return startPollingAfterSettings_; }
    void SetStartPollingAfterSettings(bool on) { startPollingAfterSettings_ = on; }
    int BadReplyCount() const { return badReplyCount_; }

    void SetAccumulate(bool on) { accumulate_ = on; }
    // Recording on or off; an empty path records into the day's file in
    // the program folder.
    void SetRecording(bool on, const std::string& path);
    bool Recording() const { return recording_; }
    void SetProgramFolder(const std::string& folder) { programFolder_ = folder; }

    const BoundedTrace& TraceLines(Trace which) const;
    const BoundedLog& EventLog() const { return eventLog_; }
    const std::string& CycleTimeText() const { return cycleTimeText_; }

signals:
    void TraceAdded(tavo::core::Trace which, const std::string& line);
    void TraceCleared(tavo::core::Trace which);
    void EventLogAppended(const std::string& text);
    void CycleTimeShown(const std::string& text);
    // The receive event took a modem result into the modem flags.
    void ModemReplyArrived();
    // A telegram went out. Its reply cannot come before both have crossed
    // the line: the moment for work that can wait, such as a window
    // catching up, which would delay the next telegram if it ran just as a
    // reply became whole.
    void TelegramWritten();
    // A record could not be written; recording has been switched off.
    void RecordingStopped();

private:
    enum class Target { Cyclic, Queue };

    void ApplyStoredLinkSettings(const platform::SettingsStore& store);
    void ReceiveSteps();
    bool TakeProgramNameReply();
    // What a modem said in bytes just received: the first result line that
    // they complete (-1: none), and whether a "NO CARRIER" was among them.
    // Nothing while no modem is in the dialogue.
    struct ModemHeard {
        int first = -1;
        bool noCarrier = false;
    };
    ModemHeard HearModem(std::string_view bytes);
    // A "NO CARRIER" now means the far side went: a call is up and nobody
    // here is hanging up or talking to the modem.
    bool CarrierCounts() const;
    // When what was heard tells that the line dropped: told once, the port
    // closed, and true.
    bool LineDropped(const ModemHeard& heard);
    void EndBadReplyPause();
    void ProcessReply(const std::string& reply);
    void FinishBadReply();
    void SendAfterReply();
    bool SkipNotMonitored();
    // No cyclic entry to send: serve the one-shot queue, or wait a reply
    // time-out.
    void IdleWithNothingMonitored();
    // False when the line dropped meanwhile: nothing more goes out.
    bool GiveUpCyclic();
    void Send(Target target);
    bool WriteTelegram(const std::string& telegram);
    // False when a modem's "NO CARRIER" was among what waited: the line
    // dropped, was reported and the port closed; nothing is to be sent.
    bool EmptyReceiveBuffers();
    // Lets the control sleep through a polled telegram's reply when its
    // length is known from the last good one.
    void HoldForReply(const std::string& telegram);
    bool ModemInUse() const;
    void AdvanceAfterReply(PollMode mode);
    void AdvanceQueuePastReset();
    void RestartReplyTimer();
    BoundedTrace& TraceStore(Trace which);
    void AddTrace(Trace which, std::string line);
    void ClearTrace(Trace which);
    void Log(const std::string& text);
    void Record(const std::vector<std::string>& fields);
    std::string Now() const;
    std::string Stamp() const;

    SerialControl& comm_;
    MainWindowServices& services_;
    ReplyDispatcher& dispatcher_;
    ModemFlags& modem_;
    const MessageLabels& labels_;
    LinkClock clock_;
    const platform::SettingsStore* store_ = nullptr;

    TelegramLists lists_;
    OneShotGiveUp oneShotGiveUp_;
    QTimer replyTimer_;
    QTimer badReplyPause_;
    int numReintents_ = 3;
    LinkRetrySettings retry_;
    int externalWaits_ = 0;

    std::string rxBuffer_;
    // The modem's lines, whole across reads and emptied buffers.
    protocol::ModemLines modemLines_;
    // The length of the last good reply to each polled telegram: a window's
    // read gets a reply of the same length every time.
    std::unordered_map<std::string, std::size_t> replyLengths_;
    std::string lastTelegram_;
    int lastSentIndex_ = 0;
    int retryCount_ = 0;
    int badReplyCount_ = 0;
    int blinkCount_ = 0;
    double cycleStart_ = 0;
    bool waitLoopActive_ = false;
    bool startPollingAfterSettings_ = false;

    // The invalid reply waiting out its pause.
    bool pausing_ = false;
    PollMode pausedMode_ = PollMode::Fixes;
    std::string pausedReply_;

    bool accumulate_ = false;
    bool recording_ = false;
    std::string recordingPath_;
    std::string programFolder_;

    BoundedTrace xivato_{kTraceCapacity};
    BoundedTrace commOut_{kTraceCapacity};
    BoundedTrace manualReplies_{kTraceCapacity};
    BoundedLog eventLog_{kEventLogCapacity};
    std::string cycleTimeText_ = "0,0s";
};

}  // namespace tavo::core
