#pragma once
// The stored link settings the link window loads into its serial control
// and its polling engine (settings section "CommTAVO").
#include <string>

#include "platform/settings_store.h"

namespace tavo::core {

class SerialControl;

inline constexpr const char* kLinkSection = "CommTAVO";
inline constexpr int kDefaultNumReintents = 3;
inline constexpr int kDefaultTimeReintents = 3;
// The reply timer's interval was held in 16 signed bits of milliseconds.
inline constexpr int kMaxTimeReintents = 32;
inline constexpr int kMaxNumReintents = 99;

struct LinkRetrySettings {
    int NumReintents = kDefaultNumReintents;
    int TimeReintents = kDefaultTimeReintents;  // seconds
};

// Attempts and time-out; a value that is missing, not a number or out of
// range (a time-out of 0 would poll without pause, 0 attempts would give
// every entry up unsent) falls back to its default.
LinkRetrySettings ReadLinkRetrySettings(const platform::SettingsStore& store);

// Port, settings text and handshaking into the control (each kept as it is
// when not stored or refused), then the retry settings.
LinkRetrySettings LoadSerialSettings(const platform::SettingsStore& store, SerialControl& control);

}  // namespace tavo::core
