#pragma once
// The modem dialogue's flags and its table of result texts. The receive
// event sets the reply flags; the dialling, hang-up and PIN procedures set
// and read the others.
#include <array>
#include <string>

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
};

// The 13 result texts, from "OK" + CR LF to "+CPIN: SIM PUK".
std::array<std::string, kModemResultCount> ModemResultStrings();

// Fills the table and clears the five call flags; the reply flags stay.
void ResetModemFlags(ModemFlags& flags);

}  // namespace tavo::core
