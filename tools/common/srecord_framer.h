#pragma once
// Boot-loader lines: an S-record goes out with a line feed, and the boot
// loader answers with one short record line.
#include "tools/common/telegram_framer.h"

namespace tavo::tools {

class SRecordFramer : public TelegramFramer {
public:
    bool Encode(std::string& request) override;
    // An "S" with a line feed at or after it.
    bool IsComplete(std::string_view received) override;
    // The reply line from its "S" to the line feed. A stray byte ahead of
    // the "S" (a glitch while the line turns round) is not part of it.
    std::string Extract(std::string_view received) override;
};

}  // namespace tavo::tools
