#pragma once
// The decoder of good replies. It gets a copy of the entry in service with
// its reply and has used the reply when it returns; the engine then empties
// the entry's Reply.
#include "workstation/core/telegram_entry.h"

namespace tavo::core {

class ReplyDispatcher {
public:
    virtual ~ReplyDispatcher() = default;
    // mode: 'F' for the cyclic entry in service, '1' for the one-shot entry.
    virtual void DesglosaTelegrame(char mode, const TelegramEntry& entry) = 0;
};

}  // namespace tavo::core
