#pragma once
// Modem steps that the loader and the setup tool take alike on their link:
// one send per command without the link's own messages, getting the modem
// into command mode, and asking the SIM card for its PIN state and the PIN.
// Each tells the modem's answer by the index of the result text that
// completed it (ModemFramer::ModemResultIndex).
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/common/control_rs.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/modem_framer.h"

namespace tavo::tools {

// Modem commands go out once each and fail silently; the link's retries and
// error reporting come back when this ends, on every way out.
class QuietModemLink {
public:
    explicit QuietModemLink(ControlRS& link);
    ~QuietModemLink();
    QuietModemLink(const QuietModemLink&) = delete;
    QuietModemLink& operator=(const QuietModemLink&) = delete;

    // The kept retries back now (error reporting stays off).
    void RestoreRetries();
    // Both back now.
    void Restore();

private:
    ControlRS& link_;
    int retries_;
};

// The serial settings the link runs with, to come back to after a step that
// needed a longer reply time-out.
struct ModemLineSettings {
    std::uint32_t baud = 9600;
    std::uint8_t parity = 0;
    std::uint8_t byteSize = 8;
    std::uint8_t stopBits = 0;
    std::uint32_t replyTimeoutMs = 1000;
};

// The language key that tells why a call failed: by the result the dial
// command got, or "the call could not be made" when it got none.
const char* ModemCallFailureKey(bool answered, int resultIndex);
// That text, a line feed and the question whether to call again.
std::string ModemRetryQuestion(bool answered, int resultIndex);

// A PIN the modem may be given: 4 to 8 digits, so nothing typed can add a
// command of its own to the modem's line.
bool PlausiblePin(const std::string& pin);

// How "+++" is sent. A modem takes it as its escape only after a guard time
// of silence, and answers only once a second guard time has passed after
// it. Without a guard time the escape is a plain exchange.
struct ModemEscape {
    std::chrono::milliseconds guardTime{0};
    // Ends the wait for the modem's answer early, and skips the rest.
    const std::atomic<bool>* cancel = nullptr;
    // Waits out the silence before the escape; one that Cancel wakes early
    // may be given. Without one the thread sleeps.
    std::function<void(std::chrono::milliseconds)> wait;
};

// "+++", then "ATH" when the modem answered it (it was online: the call
// ends) or "AT" when not (it was already in command mode). False when that
// second command got no result ("the modem does not answer" is shown), or
// at once when `escape.cancel` is set meanwhile (nothing shown). The link no
// longer watches for a dropped line.
bool ModemToCommandMode(ControlRS& link, ModemFramer& modem, GuiBridge* bridge, const ModemEscape& escape = {});

enum class SimPinOutcome {
    NoAnswer,     // the state query or the PIN got no result (shown)
    StateRead,    // the state was read and reported; no PIN was sent
    PinAnswered,  // a PIN was sent and the modem answered it (accepted or not, shown)
};

// "AT+CPIN?" and what its answer asks for: nothing, the PIN (asked through
// the bridge, sent with a 30 s reply time-out, then `line` again), or the
// PUK. The PIN goes to the modem and nowhere else: it is not shown, logged
// or kept.
SimPinOutcome QuerySimPin(ControlRS& link, ModemFramer& modem, GuiBridge* bridge, const ModemLineSettings& line);

}  // namespace tavo::tools
