#pragma once
// The setup tool's modem steps on the worker's link: dialling the
// controller's modem, hanging up, asking for and entering the SIM card's
// PIN, and erasing a controller (which restarts it). Each keeps the link's
// retries and error reporting as it found them.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "tools/common/control_rs.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/modem_framer.h"
#include "tools/common/telegram_framer.h"
#include "tools/setup/setup_settings.h"

namespace tavo::setup {

struct ModemContext {
    tools::ControlRS& link;
    tools::ModemFramer& modem;
    tools::TelegramFramer& slash;
    tools::GuiBridge* bridge;
    const SetupSettings& settings;
    // Set by the user-interface thread to stop a dialling in progress.
    std::atomic<bool>& cancelDial;
    // A language key for the status line.
    std::function<void(const std::string& key)> status;
    // Pauses the modem needs between steps; tests shorten them.
    int pauseScale = 1;
};

// True when the call is connected, or when the number says no call is
// needed ("%%..."). The user decides on a retry after each failed call.
bool DialModem(ModemContext& c);
// Always true; the line is down afterwards.
bool HangUpModem(ModemContext& c);
// True once the SIM's PIN state was read (also when the PIN was refused,
// after its message).
bool EnterSimPin(ModemContext& c);
// Erases what `kind` (0-3) names and restarts the controller.
bool EraseDevice(ModemContext& c, std::uint8_t kind);

}  // namespace tavo::setup
