/*
 * Gathers the serial line settings, retry values and modem choice into one record, then passes
 * that record field by field to the shared library. Building only reads its sources and touches no
 * library. Sharing takes the finished record and stops at the first field it cannot pass on.
 */
#include "workstation/core/serial_settings_hand_over.h"

#include <functional>

#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

using platform::SharedStateExport;

constexpr int kErrFileNotFound = 53;

}  // namespace

// With no ModemSelect stored the default "0" gives a direct line, whatever the modem flags say; a
// stored "00" counts as a modem and becomes 3 or 1 by ModemLineUp.
SerialHandOver BuildSerialHandOver(const SerialControl& control, const std::string& peripheral,
                                   const LinkRetrySettings& retry, const platform::SettingsStore& store,
                                   const ModemFlags& modem) {
    SerialHandOver h;
    h.CfgRS = "COM" + std::to_string(control.CommPort()) + "," + peripheral + "," + control.Settings() + "," +
              std::to_string(control.Handshaking());
    h.AvzRS = std::to_string(retry.NumReintents) + "," + std::to_string(retry.TimeReintents) + "," +
              std::to_string(retry.TimeoutLlamada);
    // Only exactly "0" is a direct line.
    if (store.GetString(kLinkSection, "ModemSelect", "0") == "0") h.Modem = 0;
    else h.Modem = modem.ModemLineUp ? 3 : 1;
    h.IniModem = store.GetString(kLinkSection, "IniModem", "");
    h.NumModem = store.GetString(kLinkSection, "NumeroAMarcar", "");
    return h;
}

platform::Result ShareSerialSettings(platform::SharedStateLibrary& library, const SerialHandOver& h) {
    // Load's own result is dropped because IsLoaded, asked again below, decides.
    if (!library.IsLoaded()) (void)library.Load({});
    if (!library.IsLoaded()) return platform::Result::Fail("TavoDll", kErrFileNotFound);
    struct Step {
        SharedStateExport needed;
        std::function<void()> call;
    };
    const Step steps[] = {
        {SharedStateExport::SetCfgRS, [&] { library.SetCfgRS(h.CfgRS.c_str()); }},
        {SharedStateExport::SetAvzRS, [&] { library.SetAvzRS(h.AvzRS.c_str()); }},
        {SharedStateExport::SetModem, [&] { library.SetModem(h.Modem); }},
        {SharedStateExport::SetIniModem, [&] { library.SetIniModem(h.IniModem.c_str()); }},
        {SharedStateExport::SetNumModem, [&] { library.SetNumModem(h.NumModem.c_str()); }},
    };
    for (const Step& step : steps) {
        // Tested just before its own call: were SetModem missing, CfgRS and AvzRS would already be
        // written, and the failure would carry that export's name.
        if (!library.Has(step.needed)) {
            return platform::Result::Fail(platform::SharedStateExportName(step.needed), kErrFileNotFound);
        }
        step.call();
    }
    return platform::Result::Ok();
}

}  // namespace tavo::core
