#include "workstation/core/link_settings.h"

#include "platform/ini_file.h"
#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

int StoredInRange(const platform::SettingsStore& store, const char* name, int lo, int hi, int def) {
    auto value = platform::LeadingDecimal(store.GetString(kLinkSection, name));
    if (!value || *value < lo || *value > hi) return def;
    return static_cast<int>(*value);
}

}  // namespace

LinkRetrySettings ReadLinkRetrySettings(const platform::SettingsStore& store) {
    LinkRetrySettings s;
    s.NumReintents = StoredInRange(store, "NumReintents", 1, kMaxNumReintents, kDefaultNumReintents);
    s.TimeReintents = StoredInRange(store, "TimeReintents", 1, kMaxTimeReintents, kDefaultTimeReintents);
    return s;
}

LinkRetrySettings LoadSerialSettings(const platform::SettingsStore& store, SerialControl& control) {
    std::string settings = store.GetString(kLinkSection, "Settings", control.Settings());
    (void)control.SetSettings(settings);
    auto port = platform::LeadingDecimal(store.GetString(kLinkSection, "CommPort"));
    if (port && *port >= 1 && *port <= 99) (void)control.SetCommPort(static_cast<short>(*port));
    auto hs = platform::LeadingDecimal(store.GetString(kLinkSection, "Handshaking"));
    if (hs && *hs >= 0 && *hs <= 3) (void)control.SetHandshaking(static_cast<int>(*hs));
    return ReadLinkRetrySettings(store);
}

}  // namespace tavo::core
