#pragma once
// The controller models the loader can load, from its own settings: the
// general values of section "Settings" and one section "Modelo%02i" per
// model, written by the installation. Each model says how its controller
// identifies itself and where each kind of object-file line goes in memory.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::loader {

struct TargetEntry {
    std::string CabeceraObj = "ERROR";  // the object file's header line naming this model
    std::uint8_t Version = 0;           // model type the controller reports; 0: invalid entry
    std::uint8_t VMin = 0;
    std::uint8_t VMax = 0;
    std::uint8_t VModem = 0;            // lowest firmware loadable through a modem; 255: never
    std::string Inicio = "T8300000000"; // text of the S0 record
    std::uint8_t LonPrograma = 0;
    std::uint32_t IniPrograma = 0;
    std::uint8_t IncPrograma = 0;
    std::uint8_t LonVector = 4;
    std::uint32_t IniTextos = 0;
    std::uint8_t IncTextos = 0;
    std::uint8_t LonFichero = 0;
    std::uint32_t IniFichero = 0;
    std::uint8_t IncFichero = 0;
    std::uint8_t LonCampo = 0;
    std::uint32_t IniCampo = 0;
    std::uint8_t IncCampo = 0;
    std::uint8_t LonComando = 0;
    std::uint32_t IniNombre = 0;
    std::uint16_t Final = 0;
};

// The loader's general settings: the defaults of every program's link
// settings.
struct LoaderSettings {
    int LinkRetries = 3;          // "Repeticiones"
    int ReplyTimeoutMs = 1000;    // "TimeoutRS"
    int CallTimeoutMs = 60000;    // "Timeout llamada"
};

inline constexpr char kInstallErrorKey[] = "CTSendDlg.Inicicar.INSTALL_ERROR.";
// Formatted with the setting, the model's header text and its section.
inline constexpr char kModelValueErrorKey[] = "CTSendDlg.Inicicar.VALOR_MODELO.";

// Reads the settings and the whole model table. No models (a count whose low
// 8 bits are 0), or an entry without its header text or model type, is an
// installation error (kInstallErrorKey) and leaves `table` empty. So is a
// value the table's user set beyond what a record or an object line can
// hold (kModelValueErrorKey, with the text naming the model and the setting
// in `detail`): a start text over 252 characters, a step over 251 bytes, a
// program or data-file line too short for its two leading digits, an
// address line too short for its "*" and four digits, a first address past
// what a record's six address digits can say (judged as written, so that
// 4294967296 is refused, not read as 0).
platform::Result LoadTargetTable(const platform::SettingsStore& store, LoaderSettings& settings,
                                 std::vector<TargetEntry>& table);

// Copies the shipped model table into the loader's settings on the first
// start of a user who has none, as an installer would have.
platform::Result InstallTargetTable(platform::SettingsStore& store, const std::string& shippedTablePath);

}  // namespace tavo::loader
