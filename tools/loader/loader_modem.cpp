#include "tools/loader/loader_modem.h"

#include "tools/common/language_table.h"
#include "tools/common/modem_steps.h"

namespace tavo::loader {

namespace {

constexpr int kConnectResult = 1;

}  // namespace

bool NeedsNoCall(const std::string& dialString) {
    return dialString.size() >= 6 && dialString.compare(4, 2, "%%") == 0;
}

LoaderModem::LoaderModem(tools::ControlRS& link, tools::ModemFramer& modem, tools::TelegramFramer& slash,
                         tools::GuiBridge& bridge, LoaderView& view, const std::atomic<bool>& cancel,
                         LoaderModemTiming timing, Wait wait)
    : link_(link),
      modem_(modem),
      slash_(slash),
      bridge_(bridge),
      view_(view),
      cancel_(cancel),
      timing_(timing),
      wait_(std::move(wait)) {}

DialOutcome LoaderModem::LoaderDialModem(const LinkSettings& settings) {
    view_.ShowProcess(tools::LookupText("CTSendDlg.IDC_PROCESO.MARCADO."));
    ModemLineOpen = false;
    if (NeedsNoCall(settings.DialString)) {
        // Up without a call: watched all the same.
        link_.SetModemLine(true);
        return DialOutcome::Connected;
    }

    tools::QuietModemLink quiet(link_);
    if (!settings.ModemInit.empty() && !link_.LinkSend(modem_, settings.ModemInit)) {
        tools::ShowPlain(&bridge_, tools::LookupText("ControlRS.MensError.TRANSMIT."));
        return DialOutcome::Failed;
    }
    // A call left up by an earlier run ends here, so the modem hears commands.
    if (!tools::ModemToCommandMode(link_, modem_, &bridge_, {timing_.guardTime, &cancel_, wait_})) {
        return cancel_ ? DialOutcome::Cancelled : DialOutcome::Failed;
    }
    if (settings.PinRequired && !cancel_) {
        const tools::SimPinOutcome pin = tools::QuerySimPin(link_, modem_, &bridge_, LinkLine(settings));
        if (pin == tools::SimPinOutcome::NoAnswer) return DialOutcome::Failed;
        // After a PIN exchange the number is dialled with the load's retries.
        if (pin == tools::SimPinOutcome::PinAnswered) quiet.RestoreRetries();
    }
    // Nothing is dialled once the user has cancelled.
    if (cancel_) return DialOutcome::Cancelled;

    std::string reply;
    const bool answered =
        link_.LinkTransactTimed(modem_, settings.DialString, reply, settings.LoadCallTimeoutMs / 1000, &cancel_);
    if (!answered && cancel_) {
        // Any character stops a modem's call attempt.
        link_.LinkTransact(modem_, "AT", reply);
        return DialOutcome::Cancelled;
    }
    if (answered && modem_.ModemResultIndex == kConnectResult) {
        ModemLineOpen = true;
        link_.SetModemLine(true);
        quiet.RestoreRetries();
        return Connected(settings);
    }
    const ModemRetryAnswer answer = view_.AskModemRetry(tools::ModemRetryQuestion(answered, modem_.ModemResultIndex));
    return answer == ModemRetryAnswer::TryAgain ? DialOutcome::RetryWanted : DialOutcome::GivenUp;
}

DialOutcome LoaderModem::Connected(const LinkSettings& settings) {
    // The far modem and the controller behind it settle before the first
    // poll. A Cancel meanwhile ends the load, which hangs this call up.
    wait_(timing_.connectPause);
    // The controller's reply is not needed: the poll only wakes the line. A
    // load without a peripheral number addresses nobody.
    if (settings.PeripheralNumber != kNoPeripheral) {
        std::string reply;
        link_.LinkTransact(slash_, "10", reply);
    }
    link_.ShowErrors = 1;
    link_.LinkPurge();
    return DialOutcome::Connected;
}

void LoaderModem::LoaderHangUpModem() {
    view_.ShowProcess(tools::LookupText("CTSendDlg.IDC_PROCESO.CUELGA."));
    if (!ModemLineOpen) return;
    // A line that dropped has no call left to end; the modem already said so.
    if (link_.ModemLineDropped()) {
        link_.SetModemLine(false);
        ModemLineOpen = false;
        return;
    }
    link_.LinkPurge();
    {
        tools::QuietModemLink quiet(link_);
        // Not cut short by Cancel: a load being cancelled still ends its call.
        tools::ModemToCommandMode(link_, modem_, &bridge_, {timing_.guardTime, nullptr, {}});
    }
    // Whatever the modem said, this call is over for the loader: the link
    // is closed next, and the next load dials anew.
    ModemLineOpen = false;
}

}  // namespace tavo::loader
