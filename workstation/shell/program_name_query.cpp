#include "workstation/shell/program_name_query.h"

#include "protocol/telegram_checksum.h"
#include "protocol/value_encoding.h"

namespace tavo::shell {

std::string ProgramNameQuery(const std::string& peripheral) {
    std::string telegram = "$";
    telegram.append(protocol::PadZeros(peripheral, 2)).append("NAM");
    return protocol::AddAsciiChecksum(telegram);
}

void QueueProgramNameQuery(core::TelegramLists& lists, const std::string& peripheral) {
    core::TelegramEntry entry;
    entry.Telegram = ProgramNameQuery(peripheral);
    entry.Origin = core::kOriginProgramName;
    lists.AppendOneShot(std::move(entry));
}

}  // namespace tavo::shell
