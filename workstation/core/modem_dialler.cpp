/*
 * Runs conversations with a modem as straight-line code: a command goes out, then Wait spins a
 * nested event loop until the answer, the time-out or a cancel. The engine reports answers through
 * the shared flags, where ModemReplyIndex says which one came. Each conversation starts by
 * reopening the port with polling stopped, and ModemCommandMode is raised while modem answers are
 * expected. Llamar ends either connected, with polling restarted, or through EndCall or Colgar.
 * Because events keep running during waits, the public entries that start a conversation first
 * check that none is under way.
 */
#include "workstation/core/modem_dialler.h"

#include <QEventLoop>
#include <QTimer>

#include "platform/blanks.h"
#include "platform/message_box.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

// The codes the engine leaves in ModemReplyIndex. They must stay in step with the code that fills
// that flag, since only the numbers are compared here.
constexpr int kResultOk = 0;
constexpr int kResultConnect = 1;
constexpr int kResultNoCarrier = 3;
constexpr int kResultError = 4;
constexpr int kResultCmeError = 5;
constexpr int kResultNoDialTone = 6;
constexpr int kResultBusy = 7;
constexpr int kResultNoAnswer = 8;
constexpr int kResultCpinReady = 10;
constexpr int kResultCpinSimPin = 11;
constexpr int kResultCpinSimPuk = 12;

// Chooses the text for a dial attempt that was answered with something other than a connection.
// Index 7 gives "LblBusy", and both error codes share one text. A code with no case of its own,
// such as 0 (OK), which doesn't mean a connection, gives "LblRespError".
const char* DialFailureLabel(int index) {
    switch (index) {
        case kResultNoCarrier: return "LblNoCarrier";
        case kResultError:
        case kResultCmeError: return "LblErrorModem";
        case kResultNoDialTone: return "LblNoDialTone";
        case kResultBusy: return "LblBusy";
        case kResultNoAnswer: return "LblNoAnswer";
        default: break;
    }
    return "LblRespError";
}

}  // namespace

ModemDialler::ModemDialler(LinkEngine& engine, MainWindowServices& services, ModemFlags& flags,
                           platform::SettingsStore& store, const MessageLabels& labels, ModemTimings timings,
                           QObject* parent)
    : QObject(parent), engine_(engine), services_(services), flags_(flags), store_(store), labels_(labels),
      timings_(timings) {}

// The length is tested along with the characters because an empty string has no non-digit and
// would pass the second test alone. "0123" is accepted; "123" and "12 34" are not.
bool ModemDialler::IsAcceptablePin(const std::string& pin) {
    return pin.size() >= 4 && pin.size() <= 8 && pin.find_first_not_of("0123456789") == std::string::npos;
}

void ModemDialler::Show(const std::string& label) { platform::ShowMessage(labels_.Text(label)); }

// Any answer but Yes counts as No, so closing the box ends the attempts.
bool ModemDialler::Ask(const std::string& label) {
    return platform::ShowMessage(labels_.Text(label) + "\n" + labels_.Text("LblReintentar"), {},
                                 platform::MsgButtons::YesNo, platform::MsgIcon::Question) == platform::MsgAnswer::Yes;
}

// The window callbacks are optional, and calling an empty std::function throws, hence the test
// here and before the other callbacks. Call this after the flags have changed, since it shows the
// state they have at that moment.
void ModemDialler::Refresh() {
    if (windows_.actualizaControles) windows_.actualizaControles();
    services_.ShowModemConversation(flags_.ModemConversationRunning());
}

// The flag must be set before the running wait is poked, because quitWait_ leaves the loop only if
// it finds the flag set. With no wait running, the flag stays up and the next cancellable wait
// ends at once.
void ModemDialler::CancelCall() {
    flags_.ModemCallCancelled = true;
    if (quitWait_) quitWait_();
}

// A wait for a reply clears the old reply first, so an earlier answer can't end it. A wait without
// a reply is a pure pause that only time or a permitted cancel ends.
ModemDialler::WaitEnd ModemDialler::Wait(int ms, bool forReply, bool cancellable) {
    engine_.BeginExternalWait();
    if (forReply) flags_.ModemReplyReceived = false;
    flags_.ModemAwaitingReply = forReply;
    auto done = [&] { return (forReply && flags_.ModemReplyReceived) || (cancellable && flags_.ModemCallCancelled); };
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection answered = connect(&engine_, &LinkEngine::ModemReplyArrived, &loop, [&] {
        if (done()) loop.quit();
    });
    // Events handled inside the loop may start another wait. The outer wait's callback is kept
    // aside and put back afterwards, since the inner one refers to locals that are gone once it
    // returns.
    auto previousQuit = std::move(quitWait_);
    quitWait_ = [&] {
        if (done()) loop.quit();
    };
    timer.start(ms);
    // A cancel may have come before this wait began. Qt forgets a quit made before exec, so
    // without this test the loop would run until the time-out.
    if (!done()) loop.exec();
    disconnect(answered);
    quitWait_ = std::move(previousQuit);
    flags_.ModemAwaitingReply = false;
    engine_.EndExternalWait();
    // Whatever the modem echoed (a PIN among it) never stays for the link to read.
    engine_.ClearRxBuffer();
    // Cancel is tested first, so it wins when an answer arrived as well. An answer that came in
    // just as the timer fired still counts as a reply.
    if (cancellable && flags_.ModemCallCancelled) return WaitEnd::Cancelled;
    return forReply && flags_.ModemReplyReceived ? WaitEnd::Reply : WaitEnd::TimedOut;
}

// Stops the reply timer so that polling doesn't act during the conversation, then opens the port
// afresh. On failure the user has already been told, so callers just clean up.
bool ModemDialler::OpenPortForModem() {
    SerialControl& comm = engine_.Comm();
    engine_.SetReplyTimerEnabled(false);
    if (comm.PortOpen()) (void)comm.SetPortOpen(false);
    const platform::Result opened = comm.SetPortOpen(true);
    if (!opened) {
        platform::ShowMessage(FailureText(opened, labels_), {},
                              platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
        return false;
    }
    EmptyBuffers();
    return true;
}

void ModemDialler::EmptyBuffers() {
    SerialControl& comm = engine_.Comm();
    comm.SetInBufferCount(0);
    comm.SetOutBufferCount(0);
    engine_.ClearRxBuffer();
}

// "ATH" leaves as "ATH" plus CR LF, while the escape sequence must stand alone between pauses to
// be recognised. The result of the output is dropped: a command that couldn't be sent shows up as
// a time-out in the wait that follows.
void ModemDialler::Send(const std::string& command) {
    (void)engine_.Comm().Output(command == "+++" ? command : command + "\r\n");
}

// Takes at most 9 seconds with the default timings when the escape is answered: 1500 + 2000 + 500
// + 5000 ms.
ModemDialler::HangUpEnd ModemDialler::EscapeAndHangUp(bool cancellable) {
    if (Wait(timings_.guardBeforeEscape, false, cancellable) == WaitEnd::Cancelled) return HangUpEnd::Cancelled;
    EmptyBuffers();
    Send("+++");
    const WaitEnd escaped = Wait(timings_.escapeReply, true, cancellable);
    if (escaped == WaitEnd::Cancelled) return HangUpEnd::Cancelled;
    // Silence after the escape is not a failure, as a modem already in command mode may not answer
    // it. ATH decides whether a modem is there.
    if (escaped == WaitEnd::Reply) (void)Wait(timings_.guardAfterEscape, false, false);
    EmptyBuffers();
    // Raised only around ATH and its wait, and lowered before the result is examined, so no return
    // path leaves it set.
    flags_.ModemHangingUp = true;
    Send("ATH");
    const WaitEnd hungUp = Wait(timings_.hangUpReply, true, cancellable);
    flags_.ModemHangingUp = false;
    if (hungUp == WaitEnd::Cancelled) return HangUpEnd::Cancelled;
    // Any recognised answer proves that the modem is present, even an error; the reply index is
    // not looked at.
    return hungUp == WaitEnd::Reply ? HangUpEnd::Answered : HangUpEnd::NoAnswer;
}

// Closes a call that ended before the dialling loop. The flags are cleared before the message and
// the refresh, so the windows are updated to a state without a call.
void ModemDialler::EndCall(bool cancelled) {
    flags_.ModemCallCancelled = false;
    flags_.ModemDialling = false;
    flags_.ModemCommandMode = false;
    if (cancelled) Show("LblLlamadaCancelada");
    if (windows_.focusSettings) windows_.focusSettings();
    if (windows_.showDiallingWindow) windows_.showDiallingWindow(false);
    Refresh();
    services_.VisualizaConexion(false);
}

// Nothing is stored or opened until a dial command exists. After that the settings are saved
// before the call is tried, so they remain even when it fails.
bool ModemDialler::Llamar(const std::string& iniModem, const std::string& phoneNumber, int tipoLlamada) {
    if (flags_.ModemConversationRunning()) return false;
    const std::string dial = DialCommand(tipoLlamada, phoneNumber);
    if (dial.empty()) {
        Show("LblNoNumTel");
        Refresh();
        services_.VisualizaConexion(engine_.Comm().PortOpen());
        return false;
    }
    (void)store_.SetString(kLinkSection, "IniModem", iniModem);
    (void)store_.SetString(kLinkSection, "ModemSelect", "1");
    (void)store_.SetString(kLinkSection, "NumeroAMarcar", dial);

    flags_.ModemDialling = true;
    if (windows_.showDiallingWindow) windows_.showDiallingWindow(true);
    Refresh();
    if (!OpenPortForModem()) {
        EndCall(false);
        return false;
    }
    flags_.ModemCommandMode = true;

    // A string of blanks counts as no initialisation. The modem's answer to it is not judged: the
    // pause gives it time and the buffers are then emptied, so that it can't be taken for the
    // reply to a later command.
    const std::string init(platform::TrimBlanks(iniModem));
    if (!init.empty()) {
        Send(init);
        (void)Wait(timings_.initPause, false, true);
        EmptyBuffers();
    }
    if (flags_.ModemCallCancelled) {
        EndCall(true);
        return false;
    }
    // Hanging up before dialling puts the modem in command mode with no call of its own, and its
    // answer to ATH shows that it is there.
    const HangUpEnd ready = EscapeAndHangUp(true);
    if (ready == HangUpEnd::Cancelled) {
        EndCall(true);
        return false;
    }
    if (ready == HangUpEnd::NoAnswer) {
        Show("LblNoModem");
        EndCall(false);
        return false;
    }

    // The default of 60 seconds gives 60 * 1000 = 60000 ms for each attempt.
    const int callMs = engine_.Retry().TimeoutLlamada * timings_.callSecond;
    bool done = false;
    // Ends on a connection, on a No to the retry question, or on a cancel. A cancel leaves done
    // false, and the branches below recognise it by its flag.
    while (!done && !flags_.ModemCallCancelled) {
        EmptyBuffers();
        Send(dial);
        // Cleared for each attempt, so that after the loop it tells a connection from a call given
        // up.
        flags_.ModemLineUp = false;
        const WaitEnd end = Wait(callMs, true, true);
        if (end == WaitEnd::Cancelled) break;
        if (end == WaitEnd::TimedOut) {
            done = !Ask("LblSeAgElTiMo");
        } else if (flags_.ModemReplyIndex == kResultConnect) {
            flags_.ModemLineUp = true;
            done = true;
        } else {
            done = !Ask(DialFailureLabel(flags_.ModemReplyIndex));
        }
    }
    // Lowered before polling starts, because from here on the bytes received are the controller's.
    flags_.ModemCommandMode = false;

    bool connected = false;
    // Colgar refuses to run inside another dialogue, so this one is marked as finished first.
    if (flags_.ModemCallCancelled) {
        flags_.ModemCallCancelled = false;
        flags_.ModemDialling = false;
        (void)Colgar(true);
        services_.VisualizaConexion(false);
        Show("LblLlamadaCancelada");
    } else if (flags_.ModemLineUp) {
        // The first telegram is sent before the reply timer is enabled again; OpenPortForModem had
        // stopped it.
        connected = true;
        services_.ShowHangUpButton();
        services_.VisualizaConexion(true);
        services_.VisualizaMenusConexion();
        engine_.ProximTelegrama();
        // A line that dropped at once was told and closed already.
        if (flags_.ModemLineUp) engine_.SetReplyTimerEnabled(true);
    } else {
        // Given up: the modem is told to hang up, so that a call still
        // coming through can never leave a line up the workstation thinks down.
        flags_.ModemDialling = false;
        (void)Colgar(false);
        services_.VisualizaConexion(false);
    }
    flags_.ModemDialling = false;
    // A cancel pressed during the closing hang-up belongs to no call.
    flags_.ModemCallCancelled = false;
    if (windows_.focusSettings) windows_.focusSettings();
    if (windows_.showDiallingWindow) windows_.showDiallingWindow(false);
    Refresh();
    return connected;
}

bool ModemDialler::Colgar(bool showMessage) {
    // A hang-up inside another dialogue would close the port under its
    // wait, which would then take the modem for gone.
    if (flags_.ModemConversationRunning()) return false;
    // HangUp has more than one return, so the flag is raised and lowered here around the whole of
    // it.
    flags_.ModemHangUpRunning = true;
    services_.EnableHangUpButton(false);
    Refresh();
    const bool answered = HangUp(showMessage);
    flags_.ModemHangUpRunning = false;
    Refresh();
    return answered;
}

// The port ends up closed whether or not the modem answered. False means that the port didn't open
// or that ATH got no reply.
bool ModemDialler::HangUp(bool showMessage) {
    SerialControl& comm = engine_.Comm();
    if (!OpenPortForModem()) {
        flags_.ModemLineUp = false;
        services_.VisualizaConexion(false);
        services_.HideHangUpButton();
        return false;
    }
    flags_.ModemCommandMode = true;
    const HangUpEnd end = EscapeAndHangUp(false);
    flags_.ModemCommandMode = false;
    bool answered = end == HangUpEnd::Answered;
    // A missing modem is reported even when the caller asked for no message; showMessage governs
    // only the successful ending.
    if (!answered) {
        Show("LblNoModem");
        // A modem deaf to ATH still hangs up when DTR drops.
        (void)comm.SetDTREnable(false);
        (void)Wait(timings_.dtrDrop, false, false);
    } else if (showMessage) {
        // The flag still holds the state before the hang-up, so this choice must come before it is
        // cleared: a line that was up gives the text for an ended call, otherwise the modem is
        // reported ready.
        Show(flags_.ModemLineUp ? "LblModemFinalizado" : "LblModemListo");
    }
    flags_.ModemLineUp = false;
    (void)comm.SetPortOpen(false);
    services_.VisualizaConexion(false);
    services_.HideHangUpButton();
    return answered;
}

void ModemDialler::PinQuery() {
    // The hang-up makes sure that the modem is listening for commands. When it fails for want of
    // an answer, the user has already been told. It closes the port, so the port is opened again
    // below.
    if (!Colgar(false)) return;
    if (!OpenPortForModem()) return;
    // The answer belongs to the modem dialogue, not to the polling.
    flags_.ModemCommandMode = true;
    Refresh();
    Send("AT+CPIN?");
    const WaitEnd end = Wait(timings_.pinQueryReply, true, false);
    // The conversation must be over before the PIN window opens: that window calls EnviarPIN,
    // which does nothing while one is running.
    flags_.ModemCommandMode = false;
    Refresh();
    if (end != WaitEnd::Reply) {
        Show("LblModemNoResp");
        return;
    }
    // Only the SIM's request for its PIN opens the window. The ready state and the PUK request
    // have their own texts, and any other answer is shown as a modem error.
    switch (flags_.ModemReplyIndex) {
        case kResultCpinReady: Show("LblModemNoPin"); break;
        case kResultCpinSimPin:
            if (windows_.showPinWindow) windows_.showPinWindow();
            break;
        case kResultCpinSimPuk: Show("LblModemPuk"); break;
        default: Show("LblErrorModem"); break;
    }
}

void ModemDialler::EnviarPIN(const std::string& pin) {
    if (flags_.ModemConversationRunning()) return;
    // Nothing but 4 to 8 digits goes into the command line.
    if (!IsAcceptablePin(pin)) {
        Show("LblModemPinError");
        return;
    }
    if (!OpenPortForModem()) return;
    flags_.ModemCommandMode = true;
    Send("AT+CPIN=" + pin);
    // The user can't cancel this wait; by default it lasts up to 30 seconds.
    const WaitEnd end = Wait(timings_.pinReply, true, false);
    flags_.ModemCommandMode = false;
    EmptyBuffers();
    if (end != WaitEnd::Reply) {
        // A time-out is kept apart from a refusal, because without an answer it isn't known
        // whether the PIN was accepted. Both error codes count as a wrong PIN, and any other reply
        // as a general modem error.
        Show("LblModemNoResp");
    } else if (flags_.ModemReplyIndex == kResultOk) {
        Show("LblModemPinOk");
    } else if (flags_.ModemReplyIndex == kResultError || flags_.ModemReplyIndex == kResultCmeError) {
        Show("LblModemPinError");
    } else {
        Show("LblErrorModem");
    }
    Refresh();
}

}  // namespace tavo::core
