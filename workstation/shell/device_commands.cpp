/*
 * Turns a device command into telegrams on the one-shot list. QueueDeviceCommand checks the
 * peripheral first, then Append builds each entry from the command's row in kCommands: the code
 * goes into the telegram, and the origin text plus the peripheral tells where the entry came from.
 */
#include "workstation/shell/device_commands.h"

#include "protocol/telegram_checksum.h"
#include "workstation/core/message_labels.h"

namespace tavo::shell {
namespace {

struct CommandRow {
    DeviceCommand command;
    const char* code;    // command and data, four hexadecimal digits
    const char* origin;  // the peripheral follows
};

// The reset's origin starts with the words by which the link engine knows
// that a restarting controller sends no reply.
constexpr CommandRow kCommands[] = {
    {DeviceCommand::Reset, "11FF", "Reset del TAVO amb n\xFAmero de perif\xE8ric "},
    {DeviceCommand::EraseRamEeprom, "9100", "BorraRAME2P-"},
    {DeviceCommand::EraseDatabase, "9101", "BorraBD-"},
    {DeviceCommand::EraseRamEepromDatabase, "9102", "BorraRAME2PBD-"},
    {DeviceCommand::EraseAllAndDefaultSetup, "9103", "BorraRAME2PBDSETUP-"},
};

// A command without a row falls back to the first one, the reset, so a new command needs its row
// here and the reset has to stay first.
const CommandRow& Row(DeviceCommand command) {
    for (const CommandRow& row : kCommands) {
        if (row.command == command) return row;
    }
    return kCommands[0];
}

bool TwoDigits(const std::string& peripheral) {
    return peripheral.size() == 2 && peripheral[0] >= '0' && peripheral[0] <= '9' && peripheral[1] >= '0' &&
           peripheral[1] <= '9';
}

void Append(core::TelegramLists& lists, const std::string& peripheral, DeviceCommand command) {
    core::TelegramEntry entry;
    entry.Telegram = DeviceCommandTelegram(command, peripheral);
    entry.Origin = Row(command).origin + peripheral;
    lists.AppendOneShot(std::move(entry));
}

}  // namespace

std::string DeviceCommandTelegram(DeviceCommand command, const std::string& peripheral) {
    // For peripheral "05" and EraseDatabase the checksum is added to "/059101".
    return protocol::AddChecksum("/" + peripheral + Row(command).code);
}

platform::Result QueueDeviceCommand(core::TelegramLists& lists, const std::string& peripheral, DeviceCommand command) {
    if (!TwoDigits(peripheral)) return platform::Result::Fail(core::MessageLabels::Shared().Text("LblPerifNoValido"));
    // An erase goes in before its reset; a plain reset is queued once.
    if (command != DeviceCommand::Reset) Append(lists, peripheral, command);
    Append(lists, peripheral, DeviceCommand::Reset);
    return platform::Result::Ok();
}

}  // namespace tavo::shell
