#pragma once
// The reset and the four erase commands of the main window: each only
// appends "/" telegrams for the current controller to the one-shot queue,
// which the link engine serves before it returns to its cyclic polling.
// An erase is always followed by a reset of the same controller.
#include <string>

#include "platform/result.h"
#include "workstation/core/telegram_lists.h"

namespace tavo::shell {

enum class DeviceCommand {
    Reset,                     // "11FF": restart the controller
    EraseRamEeprom,            // "9100"
    EraseDatabase,             // "9101"
    EraseRamEepromDatabase,    // "9102"
    EraseAllAndDefaultSetup,   // "9103"
};

// The telegram of one command for this peripheral, checksum and ";" added.
std::string DeviceCommandTelegram(DeviceCommand command, const std::string& peripheral);

// Queues the command (an erase with the reset after it). A peripheral that is
// not exactly two decimal digits (no monitoring window chosen yet, or a
// damaged field) would reach no controller or the wrong one: nothing is
// queued and the failure carries the message to show.
platform::Result QueueDeviceCommand(core::TelegramLists& lists, const std::string& peripheral, DeviceCommand command);

}  // namespace tavo::shell
