#pragma once
// The link settings of one program, kept beside it in a file with the
// extension "cfg" so a program is always loaded the way it was last loaded:
// peripheral, line, port, modem and the retries and time-outs of the load.
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/result.h"
#include "tools/common/modem_steps.h"
#include "tools/loader/target_table.h"

namespace tavo::loader {

inline constexpr std::array<std::uint32_t, 10> kBaudRates{1200, 2400, 4800, 9600, 14400,
                                                          19200, 38400, 56000, 57600, 115200};
// Line codes by index, as the link takes them.
inline constexpr std::array<std::uint8_t, 3> kParityCodes{0, 2, 1};  // none, even, odd
inline constexpr std::array<std::uint8_t, 2> kStopBitCodes{0, 2};    // one, two
inline constexpr std::uint8_t kNoPeripheral = 100;

struct LinkSettings {
    std::uint8_t PeripheralNumber = 0;  // 0-99, kNoPeripheral: reached by power-cycling only
    std::uint8_t BaudIndex = 3;
    std::uint8_t ParityIndex = 0;
    std::uint8_t ByteSizeIndex = 0;     // data bits = 7 + index
    std::uint8_t StopBitIndex = 0;
    std::uint8_t PortIndex = 0;         // 0 = COM1
    bool UseModem = false;
    bool OwnModemCall = false;
    std::string DialString;
    std::string ModemInit;
    bool PinRequired = false;
    std::int32_t LoadRetries = 3;
    std::int32_t LoadReplyTimeoutMs = 1000;
    std::int32_t LoadCallTimeoutMs = 60000;

    bool operator==(const LinkSettings&) const = default;
};

// Peripheral 0, 9600 baud, no parity, 7 bits, one stop bit, COM1, no modem,
// the loader's default retries and time-outs; the modem texts and PIN flag
// keep their values.
void DefaultLinkSettings(LinkSettings& link, const LoaderSettings& defaults);

// The line settings and reply time-out the link runs with.
tools::ModemLineSettings LinkLine(const LinkSettings& link);

// Whether every index lies inside its list and the numbers inside what the
// file's columns and the link can carry.
bool LinkSettingsInRange(const LinkSettings& link);

enum class LinkFileStatus {
    Read,     // the settings are the file's
    Missing,  // no file (or not readable): defaults
    Short,    // first line missing or shorter than 16 characters: defaults
    Invalid,  // a value outside its range: defaults
};

// Reads the file at `path` into `link`; every status but Read leaves the
// defaults in `link`.
LinkFileStatus ReadLinkConfigFile(const std::string& path, const LoaderSettings& defaults, LinkSettings& link);

// The file's text for `link`: the settings line (16 characters, or 33 when a
// retry or time-out differs from the loader's defaults), then with a modem
// the dial string and the PIN flag with the init string.
std::string LinkConfigText(const LinkSettings& link, const LoaderSettings& defaults);

// Writes the file atomically; a failure leaves the old file as it was.
platform::Result WriteLinkConfigFile(const std::string& path, const LinkSettings& link,
                                     const LoaderSettings& defaults);

// The workstation's serial settings as it shares them ("COM1,05,9600,n,8,1,0"
// and "3,1,60"). Nothing when the text cannot be read (a two-digit port
// among them).
struct WorkstationLink {
    std::uint8_t PortIndex = 0;
    std::uint8_t PeripheralNumber = 0;
    std::uint8_t BaudIndex = 3;
    std::uint8_t ParityIndex = 0;
    std::uint8_t ByteSizeIndex = 0;
    std::uint8_t StopBitIndex = 0;
};
std::optional<WorkstationLink> ReadWorkstationCfgRS(const std::string& cfgRS);

// Whether the workstation's settings are the loader's: the serial values,
// the retries and time-outs text and the number dialled.
bool SameAsWorkstation(const LinkSettings& link, const WorkstationLink& ws, const std::string& avzRS,
                       const std::string& numModem);

// Takes the workstation's open modem line over: its serial values, retries
// and time-outs; the loader neither dials nor hangs up.
void TakeOverWorkstationLink(LinkSettings& link, const WorkstationLink& ws, const std::string& avzRS);

}  // namespace tavo::loader
