/*
 * Moves the link's line settings, retry values and dial command between the settings store, the
 * text typed in dialogs and the serial control. Values read back from the store are range-checked
 * and replaced by defaults, while typed values are refused with the field's name and its allowed
 * range. The free functions keep no state of their own; what they change lives in the store, the
 * control or the caller's structs. Applying a choice goes to the control first, and the line
 * settings, port and handshaking are then stored from what the control reports.
 */
#include "workstation/core/link_settings.h"

#include "platform/blanks.h"
#include "platform/ini_file.h"
#include "workstation/core/serial_control.h"

namespace tavo::core {
namespace {

// An out-of-range value gives the default, not the nearest limit. The check comes before the cast,
// so the cast only sees values within the range.
int StoredInRange(const platform::SettingsStore& store, const char* name, RetryRange range, int def) {
    auto value = platform::LeadingDecimal(store.GetString(kLinkSection, name));
    if (!value || *value < range.lo || *value > range.hi) return def;
    return static_cast<int>(*value);
}

// Digits only, in range; the value in 32 bits however many digits were typed.
bool ParseInRange(const std::string& text, RetryRange range, int& out) {
    // Nine digits reach at most 999999999, which fits 32 bits, so stol cannot throw. Signs, blanks
    // and longer texts with leading zeros are refused, and out is left untouched.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const long value = std::stol(text);
    if (value < range.lo || value > range.hi) return false;
    out = static_cast<int>(value);
    return true;
}

std::string Trimmed(const std::string& text) { return std::string(platform::TrimBlanks(text)); }

}  // namespace

LinkRetrySettings ReadLinkRetrySettings(const platform::SettingsStore& store) {
    LinkRetrySettings s;
    s.NumReintents = StoredInRange(store, "NumReintents", kNumReintentsRange, kDefaultNumReintents);
    s.TimeReintents = StoredInRange(store, "TimeReintents", kTimeReintentsRange, kDefaultTimeReintents);
    s.TimeoutLlamada = StoredInRange(store, "TimeoutLlamada", kTimeoutLlamadaRange, kDefaultTimeoutLlamada);
    // The saved defaults fall back to the built-in constants, not to the current values read
    // above.
    s.DefNumReintents = StoredInRange(store, "DefNumReintents", kNumReintentsRange, kDefaultNumReintents);
    s.DefTimeReintents = StoredInRange(store, "DefTimeReintents", kTimeReintentsRange, kDefaultTimeReintents);
    s.DefTimeoutLlamada = StoredInRange(store, "DefTimeoutLlamada", kTimeoutLlamadaRange, kDefaultTimeoutLlamada);
    return s;
}

platform::Result ParseRetryValues(const std::string& numReintents, const std::string& timeReintents,
                                  const std::string& timeoutLlamada, RetryValues& out) {
    // Holds references to the caller's texts and to out, so the table must not outlive this call.
    struct Field {
        const std::string& text;
        RetryRange range;
        int& value;
        const char* name;
    };
    const Field fields[] = {{numReintents, kNumReintentsRange, out.NumReintents, "NumReintents"},
                            {timeReintents, kTimeReintentsRange, out.TimeReintents, "TimeReintents"},
                            {timeoutLlamada, kTimeoutLlamadaRange, out.TimeoutLlamada, "TimeoutLlamada"}};
    // Stops at the first refused field; fields before it have already been written to out, so out
    // is complete only on success.
    for (const Field& f : fields) {
        if (!ParseInRange(f.text, f.range, f.value)) {
            return platform::Result::Fail(f.name, 0, std::to_string(f.range.lo) + "-" + std::to_string(f.range.hi));
        }
    }
    return platform::Result::Ok();
}

namespace {

platform::Result StoreThree(platform::SettingsStore& store, const RetryValues& v, const std::string& prefix) {
    const std::pair<const char*, int> values[] = {
        {"NumReintents", v.NumReintents}, {"TimeReintents", v.TimeReintents}, {"TimeoutLlamada", v.TimeoutLlamada}};
    for (const auto& [name, value] : values) {
        // The prefix selects the key set: "Def" gives "DefNumReintents", which
        // ReadLinkRetrySettings reads back. A failure ends the loop with the earlier keys already
        // stored.
        platform::Result stored = store.SetString(kLinkSection, prefix + name, std::to_string(value));
        if (!stored) return stored;
    }
    return platform::Result::Ok();
}

}  // namespace

platform::Result StoreRetryValues(platform::SettingsStore& store, const RetryValues& values) {
    return StoreThree(store, values, "");
}

platform::Result StoreRetryDefaults(platform::SettingsStore& store, const RetryValues& values) {
    return StoreThree(store, values, "Def");
}

LinkRetrySettings LoadSerialSettings(const platform::SettingsStore& store, SerialControl& control) {
    // Without a stored text the control is given its own current settings back.
    std::string settings = store.GetString(kLinkSection, "Settings", control.Settings());
    (void)control.SetSettings(settings);
    auto port = platform::LeadingDecimal(store.GetString(kLinkSection, "CommPort"));
    // The range check comes before the narrowing to short; a missing or out-of-range port leaves
    // the control's port as it is.
    if (port && *port >= 1 && *port <= 99) (void)control.SetCommPort(static_cast<short>(*port));
    auto hs = platform::LeadingDecimal(store.GetString(kLinkSection, "Handshaking"));
    if (hs && *hs >= 0 && *hs <= 3) (void)control.SetHandshaking(static_cast<int>(*hs));
    return ReadLinkRetrySettings(store);
}

SettingsTextFields SplitSettingsText(const std::string& s) {
    // Parity, data bits and stop bits are one character each, so their
    // places are counted from the end; the speed is what comes before.
    SettingsTextFields f;
    // Seven characters is the shortest text with a speed: one digit plus the six of ",N,8,1".
    // Anything shorter gives the default fields. "9600,N,8,1" splits into 9600, N, 8 and 1.
    if (s.size() < 7) return f;
    f.speed = s.substr(0, s.size() - 6);
    f.parity = s[s.size() - 5];
    f.dataBits = s.substr(s.size() - 3, 1);
    f.stopBits = s.substr(s.size() - 1, 1);
    return f;
}

// Type 0 dials by tone, any other by pulse: 0 and " 123 " give "ATDT123". A blank number gives an
// empty text instead of a bare dial command.
std::string DialCommand(int tipoLlamada, const std::string& phoneNumber) {
    const std::string number = Trimmed(phoneNumber);
    if (number.empty()) return {};
    return std::string("ATD") + (tipoLlamada == 0 ? "T" : "P") + number;
}

DialNumber ReadDialCommand(const std::string& stored) {
    DialNumber d;
    if (stored.empty()) return d;
    // Skips the four characters that DialCommand puts before the number.
    d.number = stored.size() > 4 ? stored.substr(4) : std::string();
    d.tipoLlamada = stored.size() >= 4 && stored[3] == 'T' ? 0 : 1;
    return d;
}

platform::Result ApplyLinkChoice(SerialControl& control, platform::SettingsStore& store, const LinkChoice& choice) {
    platform::Result first = platform::Result::Ok();
    auto note = [&first](const platform::Result& r) {
        // Keeps the first failure only; later steps still run.
        if (!r && first) first = r;
    };
    if (choice.port != control.CommPort()) {
        const short previous = control.CommPort();
        const bool wasOpen = control.PortOpen();
        // The port is closed before its number changes, and opened again below only if it was
        // open.
        if (wasOpen) (void)control.SetPortOpen(false);
        platform::Result step = control.SetCommPort(choice.port);
        if (step && wasOpen) {
            // Drops the input count before the new port opens, so unread bytes of the old line are
            // not taken for its replies.
            control.SetInBufferCount(0);
            step = control.SetPortOpen(true);
        }
        // Restoring the previous number also makes the store below keep it instead of the refused
        // one.
        if (!step) {
            (void)control.SetCommPort(previous);
            note(step);
        }
    }
    // Only the entry's first character goes into the settings text, in the layout
    // SplitSettingsText takes apart.
    const std::string parityLetter = choice.parityEntry.empty() ? std::string() : choice.parityEntry.substr(0, 1);
    note(control.SetSettings(Trimmed(choice.speed) + "," + parityLetter + "," + Trimmed(choice.dataBits) + "," +
                             Trimmed(choice.stopBits)));
    note(control.SetHandshaking(choice.flow));
    // The store keeps what the control holds now, refused choices left out.
    (void)store.SetString(kLinkSection, "Settings", control.Settings());
    (void)store.SetString(kLinkSection, "CommPort", std::to_string(control.CommPort()));
    (void)store.SetString(kLinkSection, "Handshaking", std::to_string(control.Handshaking()));
    (void)store.SetString(kLinkSection, "IniModem", choice.iniModem);
    (void)store.SetString(kLinkSection, "ModemSelect", choice.modem ? "1" : "0");
    (void)store.SetString(kLinkSection, "NumeroAMarcar", DialCommand(choice.tipoLlamada, choice.phoneNumber));
    // Reports the control's steps only; the results of the store writes are not part of it.
    return first;
}

}  // namespace tavo::core
