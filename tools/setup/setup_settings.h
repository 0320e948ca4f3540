#pragma once
// The setup tool's link and modem settings: kept in the user's settings
// under "Settings", and taken from the workstation when it started the tool.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace tavo::setup {

inline constexpr int kPhoneListSize = 10;

struct SetupSettings {
    std::uint8_t NumPerif = 99;
    std::uint8_t Puerto = 0;  // port index: 0 = COM1
    std::uint32_t Baudios = 9600;
    std::uint8_t Paridad = 0;  // 0 none, 1 odd, 2 even
    std::uint8_t Longitud = 7;
    std::uint8_t StopBits = 0;  // 0 one, 2 two
    bool UsarModem = false;
    bool Tonos = true;
    std::string CadenaIni;
    std::uint32_t Repeticiones = 3;
    std::uint32_t TimeoutRS = 1000;
    std::uint32_t TimeoutLlamada = 60000;
    std::uint32_t DefRepeticiones = 3;
    std::uint32_t DefTimeoutRS = 1000;
    std::uint32_t DefTimeoutLlamada = 60000;
    std::array<std::string, kPhoneListSize> PhoneList;
};

// Values out of what the tool can use fall back to their defaults.
SetupSettings ReadSetupSettings(const platform::SettingsStore& store);
void WriteSetupSettings(platform::SettingsStore& store, const SetupSettings& settings);

// What the workstation handed over: its line settings text ("COM1,05,9600,
// N,8,1,0"), its retries and time-outs in seconds ("3,2,60"), its dial
// command ("ATDT0123") and modem initialisation, and its modem word (1: a
// modem is used, 2: its line is up). Fields that cannot be read keep the
// tool's own value.
struct WorkstationLink {
    std::string cfgRS;
    std::string avzRS;
    std::string numModem;
    std::string iniModem;
    int modemWord = 0;
};
struct TakeOver {
    bool modemLineUp = false;
    bool ownsModemLine = true;
};
TakeOver TakeOverWorkstation(const WorkstationLink& from, SetupSettings& settings);

// A peripheral number as typed: digits only, blanks around allowed, 0-99.
std::optional<std::uint8_t> ParsePeripheralNumber(const std::string& typed);

// Puts the number typed (or, when blank, the first of the list) at the top
// of the list; its old place goes, or the last entry when it was not there.
void TakePhoneNumber(SetupSettings& settings, const std::string& typed);

// The baud rates the link page offers.
inline constexpr std::uint32_t kBaudRates[] = {1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600, 115200};

}  // namespace tavo::setup
