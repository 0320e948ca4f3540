#pragma once
// The question to the current controller for the name of the program it
// holds: a "$" telegram queued behind whatever waits in the one-shot queue.
// The link engine sends it and hands the answer to the editor.
#include <string>

#include "workstation/core/telegram_lists.h"

namespace tavo::shell {

// "$" + the peripheral as two digits + "NAM", with checksum and line feed.
std::string ProgramNameQuery(const std::string& peripheral);

// Appends the query for this peripheral to the one-shot queue.
void QueueProgramNameQuery(core::TelegramLists& lists, const std::string& peripheral);

}  // namespace tavo::shell
