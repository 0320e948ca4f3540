#include "workstation/shell/program_name_query.h"

#include "protocol/telegram_checksum.h"
#include "protocol/value_encoding.h"

namespace tavo::shell {

std::string ProgramNameQuery(const std::string& peripheral) {
    return protocol::AddAsciiChecksum("$" + protocol::PadZeros(peripheral, 2) + "NAM");
}

void QueueProgramNameQuery(core::TelegramLists& lists, const std::string& peripheral) {
    core::TelegramEntry entry;
    entry.Telegram = ProgramNameQuery(peripheral);
    entry.Origin = core::kOriginProgramName;
    lists.AppendOneShot(std::move(entry));
}

}  // namespace tavo::shell
