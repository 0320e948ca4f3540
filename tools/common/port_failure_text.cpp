/*
 * Builds the message for a port that failed to open, as up to three lines: a general heading, the
 * reason, and where the COM number got its device. Reason and Origin each choose a language key
 * from the assignment or the failure and fill in its values. AddLine joins the parts and drops
 * empty ones, so a part with nothing to say leaves no blank line.
 */
#include "tools/common/port_failure_text.h"

#include <cstdint>

#include "platform/checked_format.h"
#include "tools/common/language_table.h"

namespace tavo::tools {
namespace {

using platform::SerialOpenFailure;
using platform::SerialPortOrigin;

const char* ReasonKey(SerialOpenFailure reason) {
    switch (reason) {
        case SerialOpenFailure::NoDevice: return "ControlRS.NoPort.NoExiste.";
        case SerialOpenFailure::NoPermission: return "ControlRS.NoPort.SinPermiso.";
        case SerialOpenFailure::InUse: return "ControlRS.NoPort.Ocupado.";
        case SerialOpenFailure::NotSerial: return "ControlRS.NoPort.NoSerie.";
        // Both share the general "does not open" text with values outside the enumeration.
        case SerialOpenFailure::SettingsRefused:
        case SerialOpenFailure::Other: break;
    }
    return "ControlRS.NoPort.NoAbre.";
}

// An invalid COM number outranks the platform's failure, since it is tested first; its text is
// given only the number, while the others get the device path and the error number.
std::string Reason(std::int64_t com, const platform::SerialPortAssignment& assigned, const platform::Result& failure) {
    const bool invalid = assigned.origin == SerialPortOrigin::InvalidNumber;
    const std::string text =
        LookupText(invalid ? "ControlRS.NoPort.NumeroNoValido." : ReasonKey(platform::OpenFailureOf(failure)));
    // A language file from before these texts still says why, in the
    // platform's words.
    if (text.empty()) return failure.key;
    if (invalid) return platform::FormatChecked(text, {com});
    return platform::FormatChecked(text, {assigned.path, std::int64_t{failure.errorNumber}});
}

// Empty for an invalid number, which has no device whose origin could be told.
std::string Origin(std::int64_t com, const platform::SerialPortAssignment& assigned) {
    switch (assigned.origin) {
        case SerialPortOrigin::Settings:
            return platform::FormatChecked(LookupText("ControlRS.NoPort.EnAjustes."), {com, assigned.settingsFile});
        case SerialPortOrigin::Environment:
            return platform::FormatChecked(LookupText("ControlRS.NoPort.EnEntorno."), {com, assigned.variable});
        case SerialPortOrigin::Default:
            // A default assignment was set in neither place, so the text gets both the settings
            // file and the variable, each with the COM number ahead of it.
            return platform::FormatChecked(LookupText("ControlRS.NoPort.PorDefecto."),
                                           {com, assigned.settingsFile, com, assigned.variable});
        case SerialPortOrigin::InvalidNumber: break;
    }
    return {};
}

void AddLine(std::string& text, const std::string& line) {
    if (line.empty()) return;
    // The separator goes in only between lines, so a missing heading does not leave the message
    // starting with a line feed.
    if (!text.empty()) text += '\n';
    text += line;
}

}  // namespace

std::string PortFailureText(int comNumber, const platform::SerialPortAssignment& assigned,
                            const platform::Result& failure) {
    const std::int64_t com = comNumber;
    std::string text = LookupText("ControlRS.NoPort.");
    AddLine(text, Reason(com, assigned, failure));
    AddLine(text, Origin(com, assigned));
    return text;
}

}  // namespace tavo::tools
