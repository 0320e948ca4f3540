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
    // The hang-up runs, from its first step to its last.
    bool ModemHangUpRunning = false;

    // A dialogue with the modem holds the port: a call being dialled, a
    // hang-up, a question to the SIM. Until it ends nothing else starts
    // another one, nor opens, sets up or closes the port, or the dialogue
    // would go on with a port and flags that are no longer its own.
    bool ModemConversationRunning() const { return ModemDialling || ModemHangUpRunning || ModemCommandMode; }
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
