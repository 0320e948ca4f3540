/*
 * Supplies the modem's result texts and finds which of them a received line holds. The lookup
 * works on the table the caller passes in, so one that the reset has not filled yet has only empty
 * texts, which are skipped, and every line gives -1.
 */
#include "workstation/core/modem_flags.h"

namespace tavo::core {

std::array<std::string, kModemResultCount> ModemResultStrings() {
    return {"OK\r\n", "CONNECT", "RING", "NO CARRIER", "ERROR", "+CME ERROR", "NO DIALTONE",
            "BUSY", "NO ANSWER", "+CMTI:", "+CPIN: READY", "+CPIN: SIM PIN", "+CPIN: SIM PUK"};
}

int ModemResultIndexOfLine(std::string_view line, const std::array<std::string, kModemResultCount>& table) {
    while (!line.empty() && (line.front() == ' ' || line.front() == '\r')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) return -1;
    for (int i = 0; i < kModemResultCount; ++i) {
        std::string_view text = table[static_cast<std::size_t>(i)];
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
        if (text.empty()) continue;
        // The lowest matching index wins, so the order of the table matters: index 5 contains the
        // text of index 4 and is not returned with the standard texts.
        if (i == 0 ? line == text : line.find(text) != std::string_view::npos) return i;
    }
    return -1;
}

void ResetModemFlags(ModemFlags& flags) {
    flags.ModemResultTable = ModemResultStrings();
    flags.ModemLineUp = false;
    flags.ModemDialling = false;
    flags.ModemHangingUp = false;
    flags.ModemCallCancelled = false;
    flags.ModemCommandMode = false;
    flags.ModemHangUpRunning = false;
}

}  // namespace tavo::core
