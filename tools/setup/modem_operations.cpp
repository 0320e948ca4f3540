#include "tools/setup/modem_operations.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include "tools/common/language_table.h"
#include "tools/common/modem_steps.h"

namespace tavo::setup {
namespace {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

MsgAnswer Say(ModemContext& c, const std::string& text, MsgButtons buttons = MsgButtons::Ok,
              MsgIcon icon = MsgIcon::None) {
    platform::MessageRequest request {text, {}, buttons, icon};
    return c.bridge ? c.bridge->Message(request) : platform::ShowMessage(text, {}, buttons, icon);
}

void Pause(const ModemContext& c, int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms / (c.pauseScale > 0 ? c.pauseScale : 1)));
}

void Status(ModemContext& c, const std::string& key) {
    if (c.status) c.status(key);
}

bool Timed(ModemContext& c, const std::string& command, int seconds, const std::atomic<bool>* cancel) {
    std::string reply;
    return c.link.LinkTransactTimed(c.modem, command, reply, seconds, cancel);
}

// Leaves data mode ("+++") and hangs up; false when the modem does not
// answer at all. A modem takes "+++" as its escape only after a guard time
// of silence, so a call left up (or an init string just sent) is waited out
// first.
bool EscapeAndHangUp(ModemContext& c, const std::atomic<bool>* cancel) {
    Pause(c, 1500);
    if (cancel && cancel->load()) return false;
    if (Timed(c, "+++", 2, cancel)) {
        Pause(c, 500);
        return Timed(c, "ATH", 5, nullptr);
    }
    if (cancel && cancel->load()) return false;
    return Timed(c, "ATH", 3, nullptr);
}

}  // namespace

bool DialModem(ModemContext& c) {
    const std::string& number = c.settings.PhoneList[0];
    if (number.empty()) {
        Say(c, tools::LookupText("ControlRS.MensError.NOMUNBER."));
        return false;
    }
    if (number.rfind("%%", 0) == 0) {
        // Up without a call: watched all the same.
        c.link.SetModemLine(true);
        return true;
    }
    // A call is made anew: "NO CARRIER" is one of the answers to it.
    c.link.SetModemLine(false);
    c.cancelDial = false;
    tools::QuietModemLink quiet(c.link);
    const auto notConnected = [&] {
        quiet.Restore();
        Status(c, "Status.Ready.");
        return false;
    };
    if (!c.settings.CadenaIni.empty()) {
        Status(c, "Status.IniModem.");
        if (!c.link.LinkSend(c.modem, c.settings.CadenaIni)) {
            Say(c, tools::LookupText("ControlRS.MensError.TRANSMIT."));
            return notConnected();
        }
    }
    Status(c, "Status.DetectModem.");
    if (!EscapeAndHangUp(c, &c.cancelDial)) {
        if (!c.cancelDial) Say(c, tools::LookupText("ControlRS.MensError.NO_MODEM."));
        return notConnected();
    }
    Status(c, "Status.Marcar.");
    const std::string dial = std::string("ATD") + (c.settings.Tonos ? "T" : "P") + number;
    for (;;) {
        const bool answered = Timed(c, dial, static_cast<int>(c.settings.TimeoutLlamada / 1000), &c.cancelDial);
        if (!answered && c.cancelDial) {
            // A call that may still be ringing is ended, so a late CONNECT
            // cannot leave a line up that the tool thinks is down.
            Timed(c, "ATH", 3, nullptr);
            return notConnected();
        }
        if (answered && c.modem.ModemResultIndex == 1) {
            c.link.SetModemLine(true);
            break;
        }
        const std::string question = tools::ModemRetryQuestion(answered, c.modem.ModemResultIndex);
        if (Say(c, question, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) {
            if (!answered) Timed(c, "ATH", 3, nullptr);
            return notConnected();
        }
    }
    quiet.RestoreRetries();
    Pause(c, 500);
    std::string reply;
    c.link.LinkTransact(c.slash, "10", reply);
    quiet.Restore();
    c.link.LinkPurge();
    Status(c, "Status.Ready.");
    return true;
}

bool HangUpModem(ModemContext& c) {
    // From here on "NO CARRIER" is the answer asked for.
    c.link.SetModemLine(false);
    {
        tools::QuietModemLink quiet(c.link);
        if (!EscapeAndHangUp(c, nullptr)) Say(c, tools::LookupText("ControlRS.MensError.NO_MODEM."));
    }
    c.link.LinkPurge();
    return true;
}

bool EnterSimPin(ModemContext& c) {
    tools::QuietModemLink quiet(c.link);
    if (!tools::ModemToCommandMode(c.link, c.modem, c.bridge)) return false;
    const SetupSettings& s = c.settings;
    const tools::ModemLineSettings line{s.Baudios, s.Paridad, s.Longitud, s.StopBits, s.TimeoutRS};
    return tools::QuerySimPin(c.link, c.modem, c.bridge, line) != tools::SimPinOutcome::NoAnswer;
}

bool EraseDevice(ModemContext& c, std::uint8_t kind) {
    char code[8];
    std::snprintf(code, sizeof code, "91%02X", kind);
    Status(c, std::string("Status.BorrarRAM.") + code + ".");
    const SetupSettings& s = c.settings;
    // Erasing takes the controller a while before it answers.
    c.link.LinkConfigure(s.Baudios, s.Paridad, s.Longitud, s.StopBits, s.TimeoutRS + 10000, -1);
    c.link.LinkPurge();
    std::string reply;
    bool ok = c.link.LinkTransact(c.slash, code, reply) && reply.substr(0, 2) != "FF";
    if (ok) ok = c.link.LinkSend(c.slash, "1100");
    c.link.LinkConfigure(s.Baudios, s.Paridad, s.Longitud, s.StopBits, s.TimeoutRS, -1);
    c.link.LinkPurge();
    return ok;
}

}  // namespace tavo::setup
