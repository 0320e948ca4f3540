/*
 * Builds the program name question and puts it in the one-shot queue. The peripheral is checked
 * before anything is built, so a refused number leaves the queue as it was.
 */
#include "workstation/shell/program_name_query.h"

#include "protocol/telegram_checksum.h"
#include "protocol/value_encoding.h"
#include "workstation/core/message_labels.h"

namespace tavo::shell {

std::string ProgramNameQuery(const std::string& peripheral) {
    std::string telegram = "$";
    telegram.append(protocol::PadZeros(peripheral, 2)).append("NAM");
    return protocol::AddAsciiChecksum(telegram);
}

platform::Result QueueProgramNameQuery(core::TelegramLists& lists, const std::string& peripheral) {
    // Accepts one or two decimal digits: "7" is asked as "$07NAM", while "", "123" and "1a" are
    // refused.
    const bool number = !peripheral.empty() && peripheral.size() <= 2 &&
                        peripheral.find_first_not_of("0123456789") == std::string::npos;
    if (!number) return platform::Result::Fail(core::MessageLabels::Shared().Text("LblPerifNoValido"));
    core::TelegramEntry entry;
    entry.Telegram = ProgramNameQuery(peripheral);
    entry.Origin = core::kOriginProgramName;
    lists.AppendOneShot(std::move(entry));
    return platform::Result::Ok();
}

}  // namespace tavo::shell
