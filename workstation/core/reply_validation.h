#pragma once
// Whether a "/" reply answers the telegram that was sent. A reply is good
// only when it is complete, its checksum is right, it comes from the
// peripheral that was asked and it carries that telegram's reply code (the
// command with bit 7 set); the error answer "FF" of that peripheral and
// anything else are invalid, with an event-log text saying why.
#include <string>

#include "workstation/core/message_labels.h"

namespace tavo::core {

struct ReplyCheck {
    bool ok = false;
    std::string logText;  // lines for the event log when not ok, ending in CR LF
};

ReplyCheck RespostaOK(const std::string& telegram, const std::string& reply, const std::string& origin,
                      const std::string& caption, const MessageLabels& labels, const std::string& dateTime);

}  // namespace tavo::core
