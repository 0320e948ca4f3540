/*
 * Runs short command sequences on a modem link and reports their outcome through the bridge. Each
 * step sends through the link with the caller's ModemFramer, then acts on whether an answer came
 * and, where it matters, on the framer's result index. That index is shared state which the next
 * completed reply overwrites, so it has to be read before another command goes out. The PIN step
 * also changes the link's reply time-out for one exchange and puts the caller's settings back
 * afterwards.
 */
#include "tools/common/modem_steps.h"

#include <optional>
#include <thread>

#include "tools/common/language_table.h"

namespace tavo::tools {

namespace {

// A PIN exchange may take the SIM card a long while.
constexpr std::uint32_t kPinReplyTimeoutMs = 30000;

bool Cancelled(const std::atomic<bool>* cancel) { return cancel && cancel->load(); }

// False means either that no answer came or that the wait was cancelled; the caller tests the
// cancel flag again to tell the two apart.
bool EscapeAnswered(ControlRS& link, ModemFramer& modem, const ModemEscape& escape) {
    std::string reply;
    if (escape.guardTime.count() <= 0) return link.LinkTransact(modem, "+++", reply);
    // Half a guard time more on either side covers a modem whose timer
    // starts late or whose answer travels behind its timer.
    const std::chrono::milliseconds wait = escape.guardTime * 3 / 2;
    if (escape.wait) {
        escape.wait(wait);
    } else {
        std::this_thread::sleep_for(wait);
    }
    if (Cancelled(escape.cancel)) return false;
    // Rounded up to whole seconds, so the limit is never shorter than the wait: a guard time of
    // 1000 ms gives a wait of 1500 ms and a limit of 2 s.
    const int seconds = static_cast<int>((wait.count() + 999) / 1000);
    return link.LinkTransactTimed(modem, "+++", reply, seconds, escape.cancel);
}

// Called once the modem has asked for the PIN. A missing bridge counts like a cancelled dialog:
// nothing is sent and the outcome stays StateRead.
SimPinOutcome EnterPin(ControlRS& link, ModemFramer& modem, GuiBridge* bridge, const ModemLineSettings& line) {
    const std::optional<std::string> pin = bridge ? bridge->AskSimPin() : std::nullopt;
    if (!pin) return SimPinOutcome::StateRead;
    if (!PlausiblePin(*pin)) {
        ShowPlain(bridge, LookupText("CPIN.Edit.Error."));
        return SimPinOutcome::StateRead;
    }
    link.LinkConfigure(line.baud, line.parity, line.byteSize, line.stopBits, kPinReplyTimeoutMs, -1);
    link.LinkPurge();
    std::string reply;
    const bool answered = link.LinkTransact(modem, "AT+CPIN=" + *pin, reply);
    // Meaningful only when `answered` is true; otherwise it may still hold the result of the state
    // query, which is why the failure return comes before the index is tested.
    const int index = modem.ModemResultIndex;
    if (!answered) ShowPlain(bridge, LookupText("ControlRS.MensError.NO_RESP."));
    // Done before the outcome is examined, so the normal reply time-out comes back after a failed
    // exchange too.
    link.LinkConfigure(line.baud, line.parity, line.byteSize, line.stopBits, line.replyTimeoutMs, -1);
    link.LinkPurge();
    if (!answered) return SimPinOutcome::NoAnswer;
    if (index == 0) {
        ShowInformation(bridge, LookupText("CPIN.Ok."));
    } else {
        ShowPlain(bridge, LookupText("CPIN.Edit.Error."));
    }
    return SimPinOutcome::PinAnswered;
}

}  // namespace

QuietModemLink::QuietModemLink(ControlRS& link) : link_(link), retries_(link.Retries) {
    link_.Retries = 1;
    link_.ShowErrors = 0;
}

QuietModemLink::~QuietModemLink() { Restore(); }

// Lets the retries return while this object still lives; the later Restore writes the same kept
// count again.
void QuietModemLink::RestoreRetries() { link_.Retries = retries_; }

void QuietModemLink::Restore() {
    link_.Retries = retries_;
    link_.ShowErrors = 1;
}

// The case numbers are positions in ModemFramer::kResultTexts, so reordering that table would pair
// failures with the wrong texts. An answer such as index 4, "ERROR", falls through to the general
// text.
const char* ModemCallFailureKey(bool answered, int resultIndex) {
    if (answered) {
        switch (resultIndex) {
            case 3: return "ControlRS.MensError.NO_CARRIER.";
            case 6: return "ControlRS.MensError.NO_DIALTONE.";
            case 7: return "ControlRS.MensError.BUSY.";
            case 8: return "ControlRS.MensError.NO_ANSWER.";
            default: break;
        }
    }
    return "ControlRS.MensError.NO_LLAMA.";
}

std::string ModemRetryQuestion(bool answered, int resultIndex) {
    return LookupText(ModemCallFailureKey(answered, resultIndex)) + "\n" +
           LookupText("ControlRS.MensError.REINTENTO.");
}

bool PlausiblePin(const std::string& pin) {
    if (pin.size() < 4 || pin.size() > 8) return false;
    for (char ch : pin) {
        if (ch < '0' || ch > '9') return false;
    }
    return true;
}

bool ModemToCommandMode(ControlRS& link, ModemFramer& modem, GuiBridge* bridge, const ModemEscape& escape) {
    // Talking to the modem itself: its "NO CARRIER" is an answer now.
    link.SetModemLine(false);
    const bool escaped = EscapeAnswered(link, modem, escape);
    // Without this test a cancelled escape would look like an unanswered one, and "AT" would still
    // be sent.
    if (Cancelled(escape.cancel)) return false;
    std::string reply;
    if (!link.LinkTransact(modem, escaped ? "ATH" : "AT", reply)) {
        ShowPlain(bridge, LookupText("ControlRS.MensError.NO_MODEM."));
        return false;
    }
    return true;
}

SimPinOutcome QuerySimPin(ControlRS& link, ModemFramer& modem, GuiBridge* bridge, const ModemLineSettings& line) {
    std::string reply;
    if (!link.LinkTransact(modem, "AT+CPIN?", reply)) {
        ShowPlain(bridge, LookupText("ControlRS.MensError.NO_RESP."));
        return SimPinOutcome::NoAnswer;
    }
    // Again positions in kResultTexts: 10 is ready, 11 wants the PIN, 12 wants the PUK. A bare
    // "OK" or an error lands in the default.
    switch (modem.ModemResultIndex) {
        case 10:
            ShowInformation(bridge, LookupText("CPIN.NoPin."));
            return SimPinOutcome::StateRead;
        case 11: return EnterPin(link, modem, bridge, line);
        case 12:
            ShowPlain(bridge, LookupText("CPIN.SimPuk."));
            return SimPinOutcome::StateRead;
        default:
            ShowPlain(bridge, LookupText("CPIN.NoReconoce."));
            return SimPinOutcome::StateRead;
    }
}

}  // namespace tavo::tools
