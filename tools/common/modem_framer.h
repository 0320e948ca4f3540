#pragma once
// Hayes AT commands to a modem. A reply is complete once a whole line
// (ended by CR LF) begins with one of the modem's result texts.
#include <array>
#include <string_view>

#include "tools/common/telegram_framer.h"

namespace tavo::tools {

class ModemFramer : public TelegramFramer {
public:
    // Result texts in the order whose indices the tools act on.
    static constexpr std::array<std::string_view, 13> kResultTexts = {
        "OK",         "CONNECT",     "RING",         "NO CARRIER",     "ERROR",
        "+CME ERROR", "NO DIALTONE", "BUSY",         "NO ANSWER",      "+CMTI:",
        "+CPIN: READY", "+CPIN: SIM PIN", "+CPIN: SIM PUK"};

    // Index into kResultTexts of the result that completed the last reply;
    // -1 until a reply completes.
    int ModemResultIndex = -1;

    // "+++" goes out bare (the modem's escape must not be followed by
    // anything); every other command gets a carriage return.
    bool Encode(std::string& request) override;
    // The first complete line since the request that begins with a result
    // text decides, so "+CPIN: SIM PIN" followed by "OK" in the same read is
    // read as the PIN request, not as a plain "OK". Echoed commands and empty
    // lines never complete a reply.
    bool IsComplete(std::string_view received) override;
    // The received text with its line ends reduced: empty lines and the
    // final line end go, lines stay separated by a carriage return.
    std::string Extract(std::string_view received) override;
};

}  // namespace tavo::tools
