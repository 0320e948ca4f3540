#include "workstation/core/modem_flags.h"

namespace tavo::core {

std::array<std::string, kModemResultCount> ModemResultStrings() {
    return {"OK\r\n", "CONNECT", "RING", "NO CARRIER", "ERROR", "+CME ERROR", "NO DIALTONE",
            "BUSY", "NO ANSWER", "+CMTI:", "+CPIN: READY", "+CPIN: SIM PIN", "+CPIN: SIM PUK"};
}

void ResetModemFlags(ModemFlags& flags) {
    flags.ModemResultTable = ModemResultStrings();
    flags.ModemLineUp = false;
    flags.ModemDialling = false;
    flags.ModemHangingUp = false;
    flags.ModemCallCancelled = false;
    flags.ModemCommandMode = false;
}

}  // namespace tavo::core
