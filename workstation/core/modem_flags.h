#pragma once
// The modem dialogue's flags and its table of result texts. The receive
// event sets the reply flags; the dialling, hang-up and PIN procedures set
// and read the others.
#include <array>
#include <string>
#include <string_view>

namespace tavo::core {

inline constexpr int kModemResultCount = 13;
inline constexpr int kModemNoCarrier = 3;

struct ModemFlags {
    std::array<std::string, kModemResultCount> ModemResultTable{};
    bool ModemReplyReceived = false;
    int ModemReplyIndex = 0;
    bool ModemLineUp = false;
    bool ModemDialling = false;
    bool ModemHangingUp = false;
    bool ModemCallCancelled = false;
    bool ModemCommandMode = false;
    // A modem procedure waits for an answer (also one outside command mode).
    bool ModemAwaitingReply = false;
    // The hang-up runs, from its first step to its last: the hang-up, dial
    // and PIN buttons stay disabled, so that no second dialogue with the
    // modem starts inside it.
    bool ModemHangUpRunning = false;
};

// The 13 result texts, from "OK" + CR LF to "+CPIN: SIM PUK".
std::array<std::string, kModemResultCount> ModemResultStrings();

// Index of the result a whole received line holds (upper case, without its
// line end), or -1. "OK" must be the whole line; the others may carry more
// ("CONNECT 9600", "+CME ERROR: 16", which holds "ERROR" and so reads as 4).
int ModemResultIndexOfLine(std::string_view line, const std::array<std::string, kModemResultCount>& table);

// Fills the table and clears the five call flags; the reply flags stay.
void ResetModemFlags(ModemFlags& flags);

}  // namespace tavo::core
