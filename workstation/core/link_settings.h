#pragma once
// The stored link settings (settings section "CommTAVO"): what the link
// window loads into its serial control and polling engine, what the link
// settings dialog applies and stores, and the advanced retry values.
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::core {

class SerialControl;

inline constexpr const char* kLinkSection = "CommTAVO";
inline constexpr int kDefaultNumReintents = 3;
inline constexpr int kDefaultTimeReintents = 3;
inline constexpr int kDefaultTimeoutLlamada = 60;
// The reply timer's interval was held in 16 signed bits of milliseconds.
inline constexpr int kMaxTimeReintents = 32;
inline constexpr int kMaxNumReintents = 99;
// An hour is longer than any call takes to connect.
inline constexpr int kMaxTimeoutLlamada = 3600;

// Attempts, reply time-out and call time-out in use, with their saved defaults.
struct LinkRetrySettings {
    int NumReintents = kDefaultNumReintents;
    int TimeReintents = kDefaultTimeReintents;  // seconds
    int TimeoutLlamada = kDefaultTimeoutLlamada;  // seconds
    int DefNumReintents = kDefaultNumReintents;
    int DefTimeReintents = kDefaultTimeReintents;
    int DefTimeoutLlamada = kDefaultTimeoutLlamada;
};

// The range each value must lie in: 0 attempts would give every entry up
// unsent, a time-out of 0 would poll without pause.
struct RetryRange {
    int lo, hi;
};
inline constexpr RetryRange kNumReintentsRange{1, kMaxNumReintents};
inline constexpr RetryRange kTimeReintentsRange{1, kMaxTimeReintents};
inline constexpr RetryRange kTimeoutLlamadaRange{1, kMaxTimeoutLlamada};

// A value that is missing, not a number or out of range falls back to its default.
LinkRetrySettings ReadLinkRetrySettings(const platform::SettingsStore& store);

// Checks the three values typed for use (or as defaults): every one must be
// a number in its range. On failure the message names the field.
struct RetryValues {
    int NumReintents = 0, TimeReintents = 0, TimeoutLlamada = 0;
};
platform::Result ParseRetryValues(const std::string& numReintents, const std::string& timeReintents,
                                  const std::string& timeoutLlamada, RetryValues& out);
// Stores the values in use, or the saved defaults, in decimal.
platform::Result StoreRetryValues(platform::SettingsStore& store, const RetryValues& values);
platform::Result StoreRetryDefaults(platform::SettingsStore& store, const RetryValues& values);

// Port, settings text and handshaking into the control (each kept as it is
// when not stored or refused), then the retry settings.
LinkRetrySettings LoadSerialSettings(const platform::SettingsStore& store, SerialControl& control);

// The settings text as the link settings dialog shows it: speed, parity
// letter, data bits and stop bits, read from their places in the text.
struct SettingsTextFields {
    std::string speed;
    char parity = 0;  // as in the text; 0 when the text is too short
    std::string dataBits;
    std::string stopBits;
};
SettingsTextFields SplitSettingsText(const std::string& settings);

// The stored dial command "ATD" + "T"/"P" + number, and its reading back.
std::string DialCommand(int tipoLlamada, const std::string& phoneNumber);
struct DialNumber {
    std::string number;
    int tipoLlamada = 0;  // 0 tone, 1 pulse
};
DialNumber ReadDialCommand(const std::string& stored);

// What the link settings dialog applies: the choices as the user left them.
struct LinkChoice {
    short port = 1;
    std::string speed, dataBits, stopBits;  // as the boxes hold them
    // The parity entry's letter ("E", "O", "N"), whatever language the entry
    // is shown in; empty when none is chosen.
    std::string parityEntry;
    int flow = 0;
    bool modem = false;
    std::string iniModem;
    std::string phoneNumber;
    int tipoLlamada = 0;
};

// Applies port, settings text and handshaking to the control and stores
// them with the modem values. A port change while the port is open closes
// it, switches and reopens it with an empty input buffer; a port that fails
// to open is set back and left closed. Every step is tried; the result is
// the first failure, so no refused step is reported as success.
platform::Result ApplyLinkChoice(SerialControl& control, platform::SettingsStore& store, const LinkChoice& choice);

}  // namespace tavo::core
