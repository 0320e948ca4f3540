#pragma once
// The loader's own modem call: dialling (command mode, the SIM PIN when the
// settings ask for it, the number, and the user's choice after a failed
// call) and hanging up a call it made. Runs on the worker's link; the
// dialogs reach the user through the LoaderView and the GuiBridge.
#include <atomic>
#include <chrono>
#include <functional>

#include "tools/common/control_rs.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/modem_framer.h"
#include "tools/common/telegram_framer.h"
#include "tools/loader/link_settings.h"
#include "tools/loader/loader_view.h"

namespace tavo::loader {

enum class DialOutcome {
    Connected,    // the call is up, or the number needs no call
    Failed,       // the modem failed us; the message was shown
    Cancelled,    // Cancel stopped the dialling; no call is being made
    RetryWanted,  // the call failed and the user wants to try again
    GivenUp,      // the call failed and the user gave up the load
};

// The modem's fixed waits; tests shorten them.
struct LoaderModemTiming {
    std::chrono::milliseconds guardTime{1000};     // the modem's escape guard time (its S12)
    std::chrono::milliseconds connectPause{500};  // the far side settles before the first poll
};

class LoaderModem {
public:
    // Waits the time given, or less once Cancel was pressed.
    using Wait = std::function<void(std::chrono::milliseconds)>;

    // `cancel` is the worker's Cancel flag, set by the user-interface thread,
    // and `wait` the worker's wait that Cancel wakes.
    LoaderModem(tools::ControlRS& link, tools::ModemFramer& modem, tools::TelegramFramer& slash,
                tools::GuiBridge& bridge, LoaderView& view, const std::atomic<bool>& cancel, LoaderModemTiming timing,
                Wait wait);

    // The loader's own call is connected.
    bool ModemLineOpen = false;

    DialOutcome LoaderDialModem(const LinkSettings& settings);
    // Ends the call when one is open; the line counts as down afterwards.
    void LoaderHangUpModem();

private:
    DialOutcome Connected(const LinkSettings& settings);

    tools::ControlRS& link_;
    tools::ModemFramer& modem_;
    tools::TelegramFramer& slash_;
    tools::GuiBridge& bridge_;
    LoaderView& view_;
    const std::atomic<bool>& cancel_;
    const LoaderModemTiming timing_;
    const Wait wait_;
};

// A number written "%%..." after the dial command ("ATDT%%...") stands for
// a line that needs no call.
bool NeedsNoCall(const std::string& dialString);

}  // namespace tavo::loader
