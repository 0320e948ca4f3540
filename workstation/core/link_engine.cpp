/*
 * Runs the dialogue on the serial port: it sends a telegram, waits for a reply or a time-out, and
 * decides what goes next. lists_ holds a cyclic list polled round and round and a one-shot queue,
 * and its Mode says which is in service. Bytes go from CommTAVO_OnComm through ReceiveSteps to
 * ProcessReply, which passes a good reply to the dispatcher and goes on in SendAfterReply. A bad
 * reply first waits out a pause that ends in FinishBadReply, and silence leads to ProximTelegrama.
 * A lost modem carrier closes the port, so every sender must stop when EmptyReceiveBuffers returns
 * false.
 */
#include "workstation/core/link_engine.h"

#include <algorithm>
#include <cstdio>

#include "platform/ascii_case.h"
#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "protocol/telegram_checksum.h"
#include "workstation/core/date_time_text.h"
#include "workstation/core/dialogue_recording.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/program_ini.h"
#include "workstation/core/program_name_reply.h"
#include "workstation/core/reply_dispatcher.h"
#include "workstation/core/reply_validation.h"
#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

const std::string kCrLf = "\r\n";

// The message label each line error shows in the event log.
struct LineErrorText {
    int event;
    const char* label;
};

constexpr LineErrorText kLineErrors[] = {
    {comEventBreak, "LblErrInterrupcion"},     {comEventCTSTO, "LblErrEsperaCTS"},
    {comEventDSRTO, "LblErrEsperaDSR"},        {comEventFrame, "LblErrTrama"},
    {comEventOverrun, "LblErrDatosPerdidos"},  {comEventCDTO, "LblErrEsperaCD"},
    {comEventRxOver, "LblErrDesbordamiento"},  {comEventRxParity, "LblErrParidad"},
    {comEventTxFull, "LblErrBuferLleno"},      {comEventDCB, "LblErrDCB"},
};

// Two decimals with a comma: 1.5 seconds become "1,50s.".
std::string SecondsText(double seconds) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", seconds);
    std::string text = buf;
    std::replace(text.begin(), text.end(), '.', ',');
    return text + "s.";
}

}  // namespace

// Durations come from the steady clock, so setting the computer's time cannot distort a cycle
// time; the stamps need the system clock.
LinkClock LinkClock::System() {
    return {[] {
                return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
            },
            [] { return std::chrono::system_clock::now(); }};
}

// The port, services, dispatcher, modem flags and labels are kept by reference or used through the
// engine's signals, so they have to outlive it.
LinkEngine::LinkEngine(SerialControl& comm, MainWindowServices& services, ReplyDispatcher& dispatcher,
                       ModemFlags& modem, const MessageLabels& labels, LinkClock clock, QObject* parent)
    : QObject(parent), comm_(comm), services_(services), dispatcher_(dispatcher), modem_(modem), labels_(labels),
      clock_(std::move(clock)) {
    // Holds until SetRetry brings the stored time-out. This timer repeats, so a telegram that
    // stays unanswered keeps coming back to ProximTelegrama, whereas the pause after a bad reply
    // fires once.
    replyTimer_.setInterval(3000);
    badReplyPause_.setSingleShot(true);
    connect(&replyTimer_, &QTimer::timeout, this, &LinkEngine::TimReenganche_Timer);
    connect(&badReplyPause_, &QTimer::timeout, this, &LinkEngine::FinishBadReply);
    connect(&comm_, &SerialControl::OnComm, this, &LinkEngine::CommTAVO_OnComm);
    cycleStart_ = clock_.seconds();
    programFolder_ = platform::ProgramFolder();
}

LinkEngine::~LinkEngine() = default;

// A number outside 1 to kMaxNumReintents is replaced by the default, not cut to the nearest limit.
void LinkEngine::SetNumReintents(int n) { numReintents_ = (n >= 1 && n <= kMaxNumReintents) ? n : kDefaultNumReintents; }

void LinkEngine::SetReplyTimeoutMs(int ms) { replyTimer_.setInterval(ms > 0 ? ms : kDefaultTimeReintents * 1000); }

void LinkEngine::SetReplyTimerEnabled(bool enabled) {
    if (enabled)
        replyTimer_.start();
    else
        replyTimer_.stop();
}

// The built-in line settings go in first and the stored ones, if there is a store, replace them.
// The conversation starts last because it may open the port and send at once. The store is kept as
// a pointer for the modem question, so it must stay alive.
void LinkEngine::Load(const platform::SettingsStore* store) {
    store_ = store;
    (void)comm_.SetSettings("9600,n,7,1");
    if (store) ApplyStoredLinkSettings(*store);
    comm_.SetRThreshold(1);
    comm_.SetSThreshold(1);
    comm_.SetInputLen(0);
    lists_.Mode = PollMode::Fixes;
    IniciaConversacion();
}

void LinkEngine::Inicialitza(const platform::SettingsStore& store, const std::string& iniPath, ProgramIni& ini) {
    ApplyStoredLinkSettings(store);
    (void)ReloadProgramIni(iniPath, ini);
}

void LinkEngine::ApplyStoredLinkSettings(const platform::SettingsStore& store) {
    SetRetry(LoadSerialSettings(store, comm_));
}

void LinkEngine::SetRetry(const LinkRetrySettings& retry) {
    retry_ = retry;
    SetNumReintents(retry.NumReintents);
    // The setting is in seconds and the timer in milliseconds: 3 gives 3000.
    SetReplyTimeoutMs(retry.TimeReintents * 1000);
}

// Starts the cycle from its first entry, opening the port when it is closed. With a modem selected
// the user is asked whether to dial; yes leaves the rest to the link settings, and no leaves the
// port closed. AdvanceCyclic is cleared, so the first send counts as a try.
void LinkEngine::IniciaConversacion() {
    lists_.CyclicIndex = 0;
    lists_.AdvanceCyclic = false;
    if (!comm_.PortOpen()) {
        comm_.SetInBufferCount(0);
        // Without a store this reads as no modem selected, and the port is opened directly.
        std::string modemSelect = store_ ? store_->GetString(kLinkSection, "ModemSelect", "0") : "0";
        if (modemSelect != "0") {
            auto answer = platform::ShowMessage(labels_.Text("LblLlamaAhora"), {}, platform::MsgButtons::YesNo,
                                                platform::MsgIcon::Question);
            if (answer == platform::MsgAnswer::Yes) {
                startPollingAfterSettings_ = true;
                services_.ShowLinkSettingsToDial();
                return;
            }
            replyTimer_.stop();
        } else if (services_.WorkingWithoutConnection()) {
            replyTimer_.stop();
        } else {
            platform::Result opened = comm_.SetPortOpen(true);
            if (!opened) {
                if (opened.errorNumber == kErrPortAlreadyOpen) {
                    platform::ShowMessage(labels_.Text("LblEPYEA"));
                } else {
                    platform::ShowMessage(FailureText(opened, labels_) + " (" + std::to_string(opened.errorNumber) + ")");
                }
                replyTimer_.stop();
                services_.BParametrosComm_Click();
                // The port the user picks in the link settings opens and polls
                // as soon as it is applied, without a restart.
                startPollingAfterSettings_ = true;
                services_.VisualizaConexion(false);
                return;
            }
        }
    }
    // Reached with the port already open, just opened, or deliberately left closed; in the last
    // case the timer is stopped, so no time-out is logged.
    if (comm_.PortOpen()) {
        services_.VisualizaConexion(true);
        services_.VisualizaMenusConexion();
        ProximTelegrama();
    } else {
        services_.VisualizaConexion(false);
        replyTimer_.stop();
    }
}

// Switches between working with and without the line. Going online clears both port buffers first,
// so bytes from before the break are neither read nor sent.
void LinkEngine::MtrabajarSinConexion_Click() {
    // The port is the modem dialogue's until it ends.
    if (modem_.ModemConversationRunning()) return;
    if (!services_.WorkingWithoutConnection()) {
        if (comm_.PortOpen()) (void)comm_.SetPortOpen(false);
        replyTimer_.stop();
        services_.VisualizaConexion(false);
    } else {
        comm_.SetInBufferCount(0);
        comm_.SetOutBufferCount(0);
        // A port that is already open is treated like a failed opening, so both cases share the
        // message and the way into the link settings.
        const platform::Result opened = comm_.PortOpen() ? platform::Result::Fail("", kErrPortAlreadyOpen)
                                                         : comm_.SetPortOpen(true);
        if (!opened) {
            if (opened.errorNumber == kErrPortAlreadyOpen) {
                platform::ShowMessage(labels_.Text("LblEPYEA"));
            } else {
                platform::ShowMessage(FailureText(opened, labels_) + "(" + std::to_string(opened.errorNumber) + ")");
            }
            replyTimer_.stop();
            services_.BParametrosComm_Click();
            startPollingAfterSettings_ = true;
        }
        // Online even with the port closed: applying the link settings opens it.
        services_.VisualizaConexion(true);
        // Does nothing while the port is closed.
        ProximTelegrama();
    }
    services_.VisualizaMenusConexion();
}

// Moves the cyclic index to the next monitored entry, starting with the current one and wrapping
// round. At index 2 of 4 with entries 2 and 3 not monitored, it tries 2, 3 and 0. Returns false,
// with the index at 0, when the list is empty or nothing in it is monitored.
bool LinkEngine::SkipNotMonitored() {
    auto& list = lists_.CyclicList;
    const int size = static_cast<int>(list.size());
    if (lists_.CyclicIndex < 0 || lists_.CyclicIndex >= size) lists_.CyclicIndex = 0;
    for (int step = 0; step < size; ++step) {
        int index = (lists_.CyclicIndex + step) % size;
        if (!list[static_cast<std::size_t>(index)].NotMonitored) {
            lists_.CyclicIndex = index;
            return true;
        }
    }
    lists_.CyclicIndex = 0;
    return false;
}

// Chooses and sends the next telegram, after a time-out as well as after a reply. The queue is
// served first while Mode is not Fixes; otherwise the cycle goes on. An entry that has used up its
// tries is given up here, and the following one goes out in the same call.
void LinkEngine::ProximTelegrama() {
    if (!comm_.PortOpen()) return;
    if (lists_.CyclicIndex == 0) {
        if (accumulate_) {
            AddTrace(Trace::LXivato, std::string(25, '-') + Now());
            AddTrace(Trace::LCommOut, "----" + Now());
        } else {
            ClearTrace(Trace::LXivato);
            ClearTrace(Trace::LCommOut);
        }
    }
    // The queue is served from index 1; any index outside 1 to LastQueueIndex means that nothing
    // is left to serve.
    if (lists_.Mode != PollMode::Fixes) {
        if (lists_.QueueIndex < 1 || lists_.QueueIndex > lists_.LastQueueIndex()) {
            // The queue was emptied under the engine's feet: back to the cycle.
            lists_.ReturnToCyclic();
        } else if (lastSentIndex_ != lists_.QueueIndex || ++retryCount_ < numReintents_) {
            Send(Target::Queue);
            return;
        } else {
            // Copied, so that what the callback receives does not depend on the queue staying as
            // it is.
            const TelegramEntry given = lists_.OneShotQueue[static_cast<std::size_t>(lists_.QueueIndex)];
            if (given.Origin == kOriginManual) AddManualReply(given.Telegram + labels_.Text("LblTavoNoResponde"));
            if (oneShotGiveUp_) oneShotGiveUp_(given, {}, recording_);
            if (!EmptyReceiveBuffers()) return;
            comm_.SetOutBufferCount(0);
            ++lists_.QueueIndex;
            // The following entry starts with its first try already counted, since it is sent just
            // below.
            retryCount_ = 1;
            if (lists_.QueueIndex <= lists_.LastQueueIndex()) {
                Send(Target::Queue);
                return;
            }
            lists_.ReturnToCyclic();
            if (!SkipNotMonitored()) {
                IdleWithNothingMonitored();
                return;
            }
            Send(Target::Cyclic);
            return;
        }
    }
    if (!SkipNotMonitored()) {
        IdleWithNothingMonitored();
        return;
    }
    // AdvanceCyclic marks an entry reached after a reply, whose first send is no retry. Without
    // it, the same entry is being tried again: with a limit of 3 it goes out twice, and the second
    // time-out gives it up.
    if (lists_.AdvanceCyclic) {
        lists_.AdvanceCyclic = false;
    } else if (++retryCount_ >= numReintents_) {
        if (!GiveUpCyclic()) return;
        if (!SkipNotMonitored()) {
            IdleWithNothingMonitored();
            return;
        }
    }
    Send(Target::Cyclic);
}

void LinkEngine::IdleWithNothingMonitored() {
    // Queued commands normally go out behind the next reply; with no window
    // polled no reply ever comes, and a reset or erase would wait for ever.
    if (lists_.QueuePending()) {
        if (lists_.QueueIndex < 1 || lists_.QueueIndex > lists_.LastQueueIndex()) lists_.QueueIndex = 1;
        // Set before the send, so that the reply is matched with the queue entry and not with the
        // cyclic one.
        lists_.Mode = PollMode::OneScan;
        Send(Target::Queue);
        return;
    }
    // With nothing to send the timer still runs, so the next time-out comes back here through
    // ProximTelegrama and finds what was queued meanwhile.
    RestartReplyTimer();
}

// Marks the silent entry's window with an error and steps to the next entry, from the last one
// back to 0. Returns false when the line proved to be down, and then nothing may be sent.
bool LinkEngine::GiveUpCyclic() {
    if (!EmptyReceiveBuffers()) return false;
    comm_.SetOutBufferCount(0);
    const TelegramEntry& given = lists_.CyclicList[static_cast<std::size_t>(lists_.CyclicIndex)];
    services_.MarkWindowError(given.Caption, labels_.Text("LblErrorQueMesVaCostar"));
    lists_.CyclicIndex = lists_.CyclicIndex >= lists_.LastCyclicIndex() ? 0 : lists_.CyclicIndex + 1;
    retryCount_ = 1;
    lists_.AdvanceCyclic = false;
    return true;
}

// Sends the entry in service, cyclic or queued, and starts its time-out. The timer starts even if
// the write failed, so the time-out leads to another try.
void LinkEngine::Send(Target target) {
    if (!EmptyReceiveBuffers()) return;
    if (target == Target::Cyclic) {
        // Remembered so that ProximTelegrama can tell a repeated queue entry from a new one.
        lastSentIndex_ = lists_.CyclicIndex;
        const TelegramEntry& entry = lists_.CyclicList[static_cast<std::size_t>(lists_.CyclicIndex)];
        lastTelegram_ = entry.Telegram;
        if (WriteTelegram(entry.Telegram)) HoldForReply(entry.Telegram);
    } else {
        lastSentIndex_ = lists_.QueueIndex;
        const TelegramEntry& entry = lists_.OneShotQueue[static_cast<std::size_t>(lists_.QueueIndex)];
        lastTelegram_ = entry.Telegram;
        // Read before the write and the step past the entry, because after that step the reference
        // may no longer be valid.
        bool reset = IsResetOrigin(entry.Origin);
        WriteTelegram(entry.Telegram);
        if (reset) {
            AdvanceQueuePastReset();
            retryCount_ = 1;
        }
    }
    // Uses the saved text, since a reset may already have taken its entry out of the queue.
    AddTrace(Trace::LCommOut, "(fixes)" + lastTelegram_);
    RestartReplyTimer();
    // The cycle time runs from one send at index 0 to the next, so anything sent from the queue in
    // between counts in it. The first one runs from construction.
    if (lists_.CyclicIndex == 0) {
        double now = clock_.seconds();
        cycleTimeText_ = SecondsText(now - cycleStart_);
        emit CycleTimeShown(cycleTimeText_);
        cycleStart_ = now;
    }
}

// A reset is not answered, so the queue moves on when it is sent instead of waiting for a reply
// that would never come.
void LinkEngine::AdvanceQueuePastReset() {
    ++lists_.QueueIndex;
    if (lists_.QueueIndex > lists_.LastQueueIndex()) lists_.ReturnToCyclic();
}

bool LinkEngine::WriteTelegram(const std::string& telegram) {
    platform::Result written = comm_.Output(telegram);
    if (!written) {
        Log(FailureText(written, labels_) + Stamp());
        return false;
    }
    emit TelegramWritten();
    return true;
}

// True from the first modem command until the line is given up; during that time incoming bytes
// are also searched for modem results.
bool LinkEngine::ModemInUse() const {
    return modem_.ModemCommandMode || modem_.ModemLineUp || modem_.ModemDialling || modem_.ModemAwaitingReply;
}

// Tells the port how long the last good reply to this same telegram was. A telegram with no good
// reply yet has no known length and is not held.
void LinkEngine::HoldForReply(const std::string& telegram) {
    // A modem may say "NO CARRIER" at any time: it is heard at once.
    if (ModemInUse()) return;
    const auto known = replyLengths_.find(telegram);
    if (known != replyLengths_.end()) comm_.HoldReceive(telegram.size(), known->second);
}

// Clears what is left of earlier replies before a send. Returns false when the waiting bytes
// showed a lost carrier; LineDropped has then closed the port, and the caller must return without
// sending.
bool LinkEngine::EmptyReceiveBuffers() {
    // A fragment left from an abandoned reply must never be read as the
    // start of the next one.
    rxBuffer_.clear();
    if (!ModemInUse()) {
        modemLines_.Reset();
        comm_.SetInBufferCount(0);
        return true;
    }
    // A modem's "NO CARRIER" may be the only word that the line went down;
    // thrown away, the next telegram would go to a modem that echoes it.
    return !LineDropped(HearModem(comm_.TakeWaiting()));
}

void LinkEngine::RestartReplyTimer() {
    replyTimer_.stop();
    replyTimer_.start();
}

// No reply came in time. The resend, or the giving up, is decided in ProximTelegrama by the count
// of tries.
void LinkEngine::TimReenganche_Timer() {
    Log(labels_.Text("LblAgotoTiempo") + Stamp());
    Log(labels_.Text("LblNoRespoTrama") + lastTelegram_ + kCrLf);
    ProximTelegrama();
}

// A line error is only logged; the telegram in service stays, and its time-out sees to it. Events
// that are neither errors nor received data are ignored.
void LinkEngine::CommTAVO_OnComm() {
    const int event = comm_.CommEvent();
    for (const auto& lineError : kLineErrors) {
        if (lineError.event == event) {
            Log(labels_.Text(lineError.label) + Stamp());
            return;
        }
    }
    if (event == comEvReceive) ReceiveSteps();
}

// Takes the received bytes in a fixed order: modem results, then a program name line, then a reply
// closed by ";". An incomplete reply stays in rxBuffer_ until more bytes arrive.
void LinkEngine::ReceiveSteps() {
    const std::string input = comm_.Input();
    rxBuffer_ += input;

    // Only the new bytes are passed, not the whole buffer, so a modem line is not counted again
    // when more bytes follow it.
    const ModemHeard heard = HearModem(input);
    if (LineDropped(heard)) return;
    if (heard.first >= 0) {
        modem_.ModemReplyReceived = true;
        modem_.ModemReplyIndex = heard.first;
        rxBuffer_.clear();
        emit ModemReplyArrived();
    }
    if (modem_.ModemCommandMode) return;
    // Nothing was sent during the pause after an invalid reply, so whatever
    // comes in meanwhile belongs to no telegram; the next send clears it.
    if (pausing_) return;
    if (TakeProgramNameReply()) return;

    std::size_t end = rxBuffer_.find(';');
    if (end == std::string::npos) return;

    // The picture changes at every third complete reply.
    if (++blinkCount_ > 2) {
        blinkCount_ = 0;
        services_.SetRxTxPicture(!services_.RxTxShowsOn());
    }
    std::string reply = rxBuffer_.substr(0, end + 1);
    // Bytes before the first "/" are noise: "ab/01;" becomes "/01;". A reply without any "/" is
    // passed on whole, for the check to judge.
    std::size_t slash = reply.find('/');
    if (slash != std::string::npos && slash > 0) reply.erase(0, slash);
    // Anything after the ";" goes as well, because only one telegram is awaited at a time.
    rxBuffer_.clear();
    ProcessReply(reply);
}

LinkEngine::ModemHeard LinkEngine::HearModem(std::string_view bytes) {
    ModemHeard heard;
    // Modem answers are looked for only while a modem is in the dialogue, so
    // that a controller's "$" line can never pass for one.
    if (!ModemInUse()) {
        modemLines_.Reset();
        return heard;
    }
    for (const std::string& line : modemLines_.Take(bytes)) {
        const int index = ModemResultIndexOfLine(platform::AsciiUpper(line), modem_.ModemResultTable);
        if (index < 0) continue;
        // Keeps the first result, but a "NO CARRIER" in a later line of the same bytes is still
        // noticed.
        if (heard.first < 0) heard.first = index;
        heard.noCarrier = heard.noCarrier || index == kModemNoCarrier;
    }
    return heard;
}

// A lost carrier matters only on a line that is up; while hanging up or in command mode it is an
// expected answer.
bool LinkEngine::CarrierCounts() const {
    return modem_.ModemLineUp && !modem_.ModemHangingUp && !modem_.ModemCommandMode;
}

// Returns true once it has shut the link down, and the caller must then stop. The result is also
// left in the modem flags for a dialogue that is waiting for one.
bool LinkEngine::LineDropped(const ModemHeard& heard) {
    if (!heard.noCarrier || !CarrierCounts()) return false;
    modem_.ModemReplyReceived = true;
    modem_.ModemReplyIndex = kModemNoCarrier;
    replyTimer_.stop();
    // An invalid reply waiting out its pause was the line's last word.
    EndBadReplyPause();
    modem_.ModemLineUp = false;
    rxBuffer_.clear();
    modemLines_.Reset();
    (void)comm_.SetPortOpen(false);
    services_.VisualizaConexion(false);
    services_.HideHangUpButton();
    // Shown last, when the timers, flags and port already describe a line that is down.
    platform::ShowMessage(labels_.Text("LblModemColgado"));
    return true;
}

// Cancels the pause without going through FinishBadReply, so nothing is resent or counted.
void LinkEngine::EndBadReplyPause() {
    if (!pausing_) return;
    badReplyPause_.stop();
    pausing_ = false;
    waitLoopActive_ = false;
}

// Returns true when a program name line was dealt with and the bytes need no further look. False
// means that there was none, or that an unasked one was cut out and the rest may still hold a
// normal reply.
bool LinkEngine::TakeProgramNameReply() {
    auto line = FindDollarLine(rxBuffer_);
    if (!line) return false;
    // Only a one-shot query can be waiting for a name; during the cycle there is no such entry.
    TelegramEntry* waiting = lists_.Mode == PollMode::OneScan ? lists_.EntryInService() : nullptr;
    if (!waiting || waiting->Origin != kOriginProgramName) {
        // Not asked for: a "$" line is no reply to anything in service.
        rxBuffer_.erase(0, rxBuffer_.find(*line) + line->size());
        return false;
    }
    rxBuffer_.clear();
    if (!HasValidAsciiChecksum(*line)) {
        // Rebuilt from all but the last three characters, so that the log shows the received line
        // and the expected one together.
        std::string expected = protocol::AddAsciiChecksum(std::string_view(*line).substr(0, line->size() - 3));
        Log(waiting->Caption + labels_.Text("LblSeHaReci") + kCrLf + "    " + *line + labels_.Text("LblSeDeberiaHaRe") +
            kCrLf + "    " + expected + Stamp());
        return true;  // the query is resent at its time-out
    }
    std::string name = ProgramNameOf(*line);
    // Only the name query leaves the queue; what was queued behind it stays.
    lists_.OneShotQueue.erase(lists_.OneShotQueue.begin() + lists_.QueueIndex);
    retryCount_ = 1;
    badReplyCount_ = 0;
    // The open may hold a dialog up for as long as the user likes: the
    // query is answered, so no time-out may run out behind it.
    waitLoopActive_ = true;
    replyTimer_.stop();
    // The name comes from the line, so it is opened only when it is a plain file name; otherwise
    // it is just shown.
    if (IsPlainFileName(name)) {
        services_.OpenProgramFromController(name);
    } else {
        platform::ShowMessage(labels_.Text("LblNomPrgNoValido") + name,
                              {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    }
    waitLoopActive_ = false;
    if (lists_.QueueIndex > lists_.LastQueueIndex()) lists_.ReturnToCyclic();
    // The entry that goes out next gets a whole time-out of its own.
    RestartReplyTimer();
    SendAfterReply();
    return true;
}

// Records the reply, checks it and either dispatches it or starts the pause for a bad one. The
// mode is read at the start, so the advance applies to the list the reply belonged to, even if the
// dispatcher changes the mode.
void LinkEngine::ProcessReply(const std::string& reply) {
    const PollMode mode = lists_.Mode;
    TelegramEntry* entry = lists_.EntryInService();
    if (!entry) return;  // nothing is in service: the reply answers nothing
    entry->Reply = reply;
    const std::string line = (mode == PollMode::Fixes ? "F > " : "1S> ") + entry->Telegram + entry->Reply;
    const std::string now = Now();
    AddTrace(Trace::LXivato, line);
    Record({line, now});

    ReplyCheck check = RespostaOK(entry->Telegram, entry->Reply, entry->Origin, entry->Caption, labels_, now);
    if (check.ok) {
        waitLoopActive_ = true;
        replyTimer_.stop();
        // The dispatcher gets its own copy: it may append to the lists it
        // reads, which would move the entry in service. It has used the
        // reply when it returns.
        const TelegramEntry inService = *entry;
        if (mode == PollMode::Fixes) {
            // Windows come and go with their reads: the lengths of reads no
            // longer polled are forgotten now and then.
            if (replyLengths_.size() > 4 * lists_.CyclicList.size() + 64) replyLengths_.clear();
            replyLengths_[entry->Telegram] = reply.size();
        }
        dispatcher_.DesglosaTelegrame(mode == PollMode::Fixes ? 'F' : '1', inService);
        // Looked up again, because the dispatcher may have moved or removed the entry behind the
        // old pointer.
        if (TelegramEntry* still = lists_.EntryInService()) still->Reply.clear();
        replyTimer_.start();
        waitLoopActive_ = false;
        AdvanceAfterReply(mode);
        badReplyCount_ = 0;
        retryCount_ = 1;
        SendAfterReply();
        return;
    }
    Log(check.logText);
    waitLoopActive_ = true;
    ++badReplyCount_;
    replyTimer_.stop();
    services_.SetRxTxPicture(false);
    pausing_ = true;
    pausedMode_ = mode;
    pausedReply_ = reply;
    // The pause lasts as long as a reply time-out, which gives the rest of a garbled reply time to
    // arrive and be dropped.
    badReplyPause_.start(replyTimer_.interval());
}

// Steps past the entry just served. The cycle wraps from its last entry to 0; the queue, once its
// last entry is done, is emptied and set back to index 1. AdvanceCyclic tells ProximTelegrama that
// the next send is a first one.
void LinkEngine::AdvanceAfterReply(PollMode mode) {
    if (mode == PollMode::Fixes) {
        lists_.CyclicIndex = lists_.CyclicIndex >= lists_.LastCyclicIndex() ? 0 : lists_.CyclicIndex + 1;
        lists_.AdvanceCyclic = true;
        return;
    }
    lists_.QueueIndex = lists_.QueueIndex >= lists_.LastQueueIndex() ? 0 : lists_.QueueIndex + 1;
    if (lists_.QueueIndex == 0) {
        lists_.EmptyQueue();
        lists_.QueueIndex = 1;
    }
}

// Runs when the pause after a bad reply ends. Up to the limit the index stays, so the same entry
// can be sent again; beyond it the entry is passed over. With a limit of 3, counts 1 to 3 allow
// another try and count 4 passes on.
void LinkEngine::FinishBadReply() {
    pausing_ = false;
    replyTimer_.start();
    waitLoopActive_ = false;
    const std::string count = std::to_string(badReplyCount_);
    const std::string& reply = pausedReply_;
    const std::string attempts =
        labels_.Text("LblRespuestaIncorrecta") + reply + labels_.Text("LblReintentos") + count;
    if (badReplyCount_ <= numReintents_) {
        Log(attempts + Stamp());
        if (pausedMode_ == PollMode::OneScan) {
            Record({"Se ha recibido una respuesta incorrecta del PLC: " + reply + " Reintents " + count + Stamp()});
        } else {
            Record({attempts + Stamp()});
        }
    } else {
        const std::string line = attempts + labels_.Text("LblSePasaProTe");
        Log(line + Stamp());
        Record({line + Stamp()});
        if (pausedMode_ == PollMode::OneScan) {
            // The range is checked because the queue may have changed during the pause.
            if (oneShotGiveUp_ && lists_.QueueIndex >= 1 && lists_.QueueIndex <= lists_.LastQueueIndex()) {
                const TelegramEntry given = lists_.OneShotQueue[static_cast<std::size_t>(lists_.QueueIndex)];
                oneShotGiveUp_(given, line, recording_);
            }
            AdvanceAfterReply(PollMode::OneScan);
        } else if (TelegramEntry* entry = lists_.Mode == PollMode::Fixes ? lists_.EntryInService() : nullptr) {
            TelegramEntry query;
            // The two characters after the "/" are taken over: an entry starting "/05" gives
            // "/0510" plus the checksum. Being queued, the query goes out in the SendAfterReply
            // below, before the cycle continues.
            query.Telegram = protocol::AddChecksum("/" + entry->Telegram.substr(1, 2) + "10");
            query.Caption = entry->Caption;
            query.Origin = kOriginIdentityAfterBadReplies;
            lists_.AppendOneShot(std::move(query));
            AdvanceAfterReply(PollMode::Fixes);
        }
        badReplyCount_ = 0;
    }
    SendAfterReply();
}

// Sends a waiting queue entry ahead of the cycle, or lets the cycle go on when there is none. It
// does not start the reply timer itself; its three callers have it running by then.
void LinkEngine::SendAfterReply() {
    if (lists_.QueuePending() && comm_.PortOpen()) {
        if (lists_.QueueIndex < 1 || lists_.QueueIndex > lists_.LastQueueIndex()) lists_.QueueIndex = 1;
        if (!EmptyReceiveBuffers()) return;
        const TelegramEntry& entry = lists_.OneShotQueue[static_cast<std::size_t>(lists_.QueueIndex)];
        lastTelegram_ = entry.Telegram;
        const bool reset = IsResetOrigin(entry.Origin);
        WriteTelegram(entry.Telegram);
        AddTrace(Trace::LCommOut, "(1Scan)" + lastTelegram_);
        // Set before the reset is handled, since stepping past a reset may return to the cycle,
        // and setting it afterwards would undo that.
        lists_.Mode = PollMode::OneScan;
        if (reset) {
            AdvanceQueuePastReset();
            badReplyCount_ = 1;
        }
        // A reset that emptied the queue awaits no reply: the cycle goes on
        // at once.
        if (lists_.Mode == PollMode::Fixes) ProximTelegrama();
        return;
    }
    if (!lists_.QueuePending()) lists_.ReturnToCyclic();
    if (lists_.Mode == PollMode::Fixes) ProximTelegrama();
}

void LinkEngine::RemoveWindowTelegrams(const std::string& pattern) { lists_.RemoveWindowTelegrams(pattern); }

// Only queues the telegram; it goes out behind the next reply, or at the next time-out when
// nothing is monitored. Without the checksum option the text is sent exactly as typed.
void LinkEngine::QueueManualTelegram(const std::string& text, bool withChecksum) {
    TelegramEntry entry;
    entry.Telegram = withChecksum ? protocol::AddChecksum(text) : text;
    entry.Origin = kOriginManual;
    lists_.AppendOneShot(std::move(entry));
}

void LinkEngine::AddManualReply(const std::string& line) { AddTrace(Trace::LEntraCommManual, line); }

void LinkEngine::SetRecording(bool on, const std::string& path) {
    recording_ = on;
    recordingPath_ = path;
}

const BoundedTrace& LinkEngine::TraceLines(Trace which) const {
    // The cast only lets both accessors share one choice of store; nothing is changed, and the
    // caller gets a const reference.
    return const_cast<LinkEngine*>(this)->TraceStore(which);
}

BoundedTrace& LinkEngine::TraceStore(Trace which) {
    switch (which) {
        case Trace::LXivato: return xivato_;
        case Trace::LCommOut: return commOut_;
        case Trace::LEntraCommManual: break;
    }
    return manualReplies_;
}

void LinkEngine::AddTrace(Trace which, std::string line) {
    TraceStore(which).Add(line);
    emit TraceAdded(which, line);
}

void LinkEngine::ClearTrace(Trace which) {
    TraceStore(which).Clear();
    emit TraceCleared(which);
}

void LinkEngine::Log(const std::string& text) {
    eventLog_.Append(text);
    emit EventLogAppended(text);
}

void LinkEngine::Record(const std::vector<std::string>& fields) {
    if (!recording_) return;
    // The path is worked out for each record, so with no file chosen the recording moves to the
    // new day's file after midnight.
    platform::Result written = AppendRecord(RecordingPath(recordingPath_, programFolder_, clock_.now()), fields);
    if (!written) {
        // Switched off before the message is shown, so that further replies do not each report the
        // same failure.
        recording_ = false;
        ShowFileFailure(labels_.Text("LblNoSeGrabaConv"), written, platform::MsgIcon::Exclamation, labels_);
        emit RecordingStopped();
    }
}

std::string LinkEngine::Now() const { return DateTimeText(clock_.now()); }

std::string LinkEngine::Stamp() const { return " (" + Now() + ")" + kCrLf; }

}  // namespace tavo::core
