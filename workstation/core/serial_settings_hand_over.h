#pragma once
// What the workstation hands to the loader and the setup tool before it
// starts them: its serial settings as in force, the retry values in use, and
// the stored modem choice, initialisation string and dial command, with
// whether a modem line is up. Written into TavoDll's shared block.
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/modem_flags.h"

namespace tavo::core {

class SerialControl;

struct SerialHandOver {
    std::string CfgRS;     // "COM1,05,9600,n,7,1,0"
    std::string AvzRS;     // "3,3,60"
    short Modem = 0;       // 0 direct line, 1 modem without a line, 3 modem line up
    std::string IniModem;
    std::string NumModem;  // the stored dial command
};

SerialHandOver BuildSerialHandOver(const SerialControl& control, const std::string& peripheral,
                                   const LinkRetrySettings& retry, const platform::SettingsStore& store,
                                   const ModemFlags& modem);

// Loads the library at its first use (it then stays loaded) and writes the
// five fields. A library or export that is missing fails with error 53 and
// the fields after it are not written.
platform::Result ShareSerialSettings(platform::SharedStateLibrary& library, const SerialHandOver& handOver);

}  // namespace tavo::core
