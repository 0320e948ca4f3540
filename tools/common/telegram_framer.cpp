/*
 * Default framing for plain exchanges: requests go out unchanged and anything received counts as
 * complete.
 */
#include "tools/common/telegram_framer.h"

#include <cstdio>

namespace tavo::tools {

TelegramFramer::~TelegramFramer() = default;

bool TelegramFramer::Encode(std::string&) { return true; }

bool TelegramFramer::IsComplete(std::string_view) { return true; }

std::string TelegramFramer::Extract(std::string_view received) {
    // Without a NUL, find gives npos and the whole text is kept.
    return std::string(received.substr(0, received.find('\0')));
}

std::string PeripheralDigits(unsigned peripheral) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02u", peripheral);
    // Exactly two characters: 5 gives "05", 123 gives "12".
    return std::string(digits, 2);
}

}  // namespace tavo::tools
