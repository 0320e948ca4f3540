#include "tools/loader/target_table.h"

#include <cstdio>
#include <limits>

#include "platform/checked_format.h"
#include "protocol/srecord.h"
#include "tools/common/installed_table.h"
#include "tools/common/language_table.h"

namespace tavo::loader {

namespace {

// Installed values are unsigned and cut to their field's width.
template <typename T>
T Unsigned(const platform::SettingsStore& store, const std::string& section, const char* name, T def) {
    return static_cast<T>(static_cast<unsigned long>(store.GetInt(section, name, def)));
}

// A first address is not cut: one that 32 bits cannot hold (2^32 and more,
// or below 0) is kept past every record's reach, where the range check
// refuses it, instead of passing as its low bits (4294967296 as 0).
std::uint32_t Address(const platform::SettingsStore& store, const std::string& section, const char* name) {
    constexpr long kLargest = std::numeric_limits<std::uint32_t>::max();
    const long value = store.GetInt(section, name, 0);
    return static_cast<std::uint32_t>(value < 0 || value > kLargest ? kLargest : value);
}

// The S0 record carries the start text after its 2 address bytes and
// before its checksum; a program or text record carries its step after up
// to 3 address bytes.
constexpr std::size_t kLongestStartText = protocol::kLargestSRecordCount - 3;
constexpr std::size_t kLargestRecordStep = protocol::kLargestSRecordCount - 4;
// A program or data-file line opens with two decimal digits (slot, file
// number); an address line is "*" and four hex digits.
constexpr std::size_t kShortestNumberedLine = 2;
constexpr std::size_t kShortestAddressLine = 5;

bool TooShort(std::uint8_t length, std::size_t shortest) { return length != 0 && length < shortest; }

bool BeyondRecords(std::uint32_t address) { return address > protocol::kLargestS2Address; }

// The first setting of the entry, in the table's order, that no record or
// object line could hold. A first address past what a record can carry
// would fail every load of the model as if the program were at fault.
const char* ValueOutOfRange(const TargetEntry& e) {
    if (e.Inicio.size() > kLongestStartText) return "Inicio";
    if (TooShort(e.LonPrograma, kShortestNumberedLine)) return "LonPrograma";
    if (BeyondRecords(e.IniPrograma)) return "IniPrograma";
    if (e.IncPrograma > kLargestRecordStep) return "IncPrograma";
    if (BeyondRecords(e.IniTextos)) return "IniTextos";
    if (e.IncTextos > kLargestRecordStep) return "IncTextos";
    if (TooShort(e.LonFichero, kShortestNumberedLine)) return "LonFichero";
    if (BeyondRecords(e.IniFichero)) return "IniFichero";
    if (BeyondRecords(e.IniCampo)) return "IniCampo";
    if (TooShort(e.LonComando, kShortestAddressLine)) return "LonComando*";
    if (BeyondRecords(e.IniNombre)) return "IniNombre";
    return nullptr;
}

}  // namespace

platform::Result LoadTargetTable(const platform::SettingsStore& store, LoaderSettings& settings,
                                 std::vector<TargetEntry>& table) {
    table.clear();
    settings.LinkRetries = static_cast<int>(store.GetInt("Settings", "Repeticiones", 3));
    settings.ReplyTimeoutMs = static_cast<int>(store.GetInt("Settings", "TimeoutRS", 1000));
    const auto count = Unsigned<std::uint8_t>(store, "Settings", "Modelos", 0);
    if (count == 0) return platform::Result::Fail(kInstallErrorKey);
    settings.CallTimeoutMs = static_cast<int>(store.GetInt("Settings", "Timeout llamada", 60000));
    for (int i = 0; i < count; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Modelo%02i", i);
        const std::string section = name;
        TargetEntry e;
        e.CabeceraObj = store.GetString(section, "CabeceraObj", "ERROR");
        e.Version = Unsigned<std::uint8_t>(store, section, "Version", 0);
        e.VMin = Unsigned<std::uint8_t>(store, section, "V Min.", 0);
        e.VMax = Unsigned<std::uint8_t>(store, section, "V Max.", 0);
        e.VModem = Unsigned<std::uint8_t>(store, section, "V Modem", 0);
        e.Inicio = store.GetString(section, "Inicio", "T8300000000");
        e.LonPrograma = Unsigned<std::uint8_t>(store, section, "LonPrograma", 0);
        e.IniPrograma = Address(store, section, "IniPrograma");
        e.IncPrograma = Unsigned<std::uint8_t>(store, section, "IncPrograma", 0);
        e.LonVector = Unsigned<std::uint8_t>(store, section, "LonVector", 4);
        e.IniTextos = Address(store, section, "IniTextos");
        e.IncTextos = Unsigned<std::uint8_t>(store, section, "IncTextos", 0);
        e.LonFichero = Unsigned<std::uint8_t>(store, section, "LonFichero", 0);
        e.IniFichero = Address(store, section, "IniFichero");
        e.IncFichero = Unsigned<std::uint8_t>(store, section, "IncFichero", 0);
        e.LonCampo = Unsigned<std::uint8_t>(store, section, "LonCampo", 0);
        e.IniCampo = Address(store, section, "IniCampo");
        e.IncCampo = Unsigned<std::uint8_t>(store, section, "IncCampo", 0);
        e.LonComando = Unsigned<std::uint8_t>(store, section, "LonComando*", 0);
        e.IniNombre = Address(store, section, "IniNombre");
        e.Final = Unsigned<std::uint16_t>(store, section, "Final", 0);
        if (e.CabeceraObj == "ERROR" || e.Version == 0) {
            table.clear();
            return platform::Result::Fail(kInstallErrorKey);
        }
        if (const char* setting = ValueOutOfRange(e)) {
            table.clear();
            return platform::Result::Fail(
                kModelValueErrorKey, 0,
                platform::FormatChecked(tools::LookupText(kModelValueErrorKey), {setting, e.CabeceraObj, section}));
        }
        table.push_back(std::move(e));
    }
    return platform::Result::Ok();
}

platform::Result InstallTargetTable(platform::SettingsStore& store, const std::string& shippedTablePath) {
    return tools::InstallShippedTable(store, shippedTablePath);
}

}  // namespace tavo::loader
