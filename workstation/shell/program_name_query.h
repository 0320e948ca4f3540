#pragma once
// The question to the current controller for the name of the program it
// holds: a "$" telegram queued behind whatever waits in the one-shot queue.
// The link engine sends it and hands the answer to the editor.
#include <string>

#include "platform/result.h"
#include "workstation/core/telegram_lists.h"

namespace tavo::shell {

// "$" + the peripheral as two digits + "NAM", with checksum and line feed.
std::string ProgramNameQuery(const std::string& peripheral);

// Appends the query for this peripheral (the current controller's, one or two
// digits) to the one-shot queue. Without a current controller (no monitoring
// window activated yet) the query would go to peripheral 00, which nobody
// answers: nothing is queued and the failure carries the message to show.
platform::Result QueueProgramNameQuery(core::TelegramLists& lists, const std::string& peripheral);

}  // namespace tavo::shell
