/*
 * Loads and saves the link and modem settings, and overlays them with what the workstation passes
 * on. Loading and saving use one section of the store, and a number outside its range is replaced
 * on loading. The takeover splits comma-separated texts, converts them to the tool's own codes and
 * units, and returns separately who owns the modem line. The last two functions handle typed
 * input: a peripheral number, and a phone number that moves to the top of the recent list.
 */
#include "tools/setup/setup_settings.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace tavo::setup {
namespace {

constexpr char kSection[] = "Settings";

std::string PhoneKey(int i) { return "Telefono" + std::to_string(i); }

template <typename T>
T Ranged(const platform::SettingsStore& store, const char* name, long def, long low, long high) {
    const long v = store.GetInt(kSection, name, def);
    // The range is tested on the long, before the cast, so 256 cannot wrap to 0 in an 8-bit
    // setting. A bad value is not clamped: Longitud 9 becomes 7, not 8.
    return static_cast<T>(v < low || v > high ? def : v);
}

std::vector<std::string> SplitCommas(const std::string& text) {
    // Starting with one empty field means an empty text gives one field and "a,,b" gives three, so
    // the field positions hold even when some are blank.
    std::vector<std::string> fields(1);
    for (char ch : text) {
        if (ch == ',')
            fields.emplace_back();
        else
            fields.back() += ch;
    }
    return fields;
}

bool Number(const std::string& text, long& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Comparing the end refuses trailing characters such as "96x". An empty text or a number too
    // large for a long fails through ec.
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

SetupSettings ReadSetupSettings(const platform::SettingsStore& store) {
    SetupSettings s;
    s.NumPerif = Ranged<std::uint8_t>(store, "NumPerif", 99, 0, 99);
    s.Puerto = Ranged<std::uint8_t>(store, "Puerto", 0, 0, 254);
    s.Baudios = Ranged<std::uint32_t>(store, "Baudios", 9600, 1, 4000000);
    s.Paridad = Ranged<std::uint8_t>(store, "Paridad", 0, 0, 2);
    s.Longitud = Ranged<std::uint8_t>(store, "Longitud", 7, 5, 8);
    s.StopBits = Ranged<std::uint8_t>(store, "StopBits", 0, 0, 2);
    s.UsarModem = store.GetInt(kSection, "UsarModem", 0) == 1;
    // A missing entry counts as 1, so tone dialling is on by default; a stored value other than 1
    // turns it off.
    s.Tonos = store.GetInt(kSection, "Tonos", 1) == 1;
    s.CadenaIni = store.GetString(kSection, "CadenaIni");
    s.Repeticiones = Ranged<std::uint32_t>(store, "Repeticiones", 3, 1, 100);
    s.TimeoutRS = Ranged<std::uint32_t>(store, "TimeoutRS", 1000, 1, 600000);
    s.TimeoutLlamada = Ranged<std::uint32_t>(store, "Timeout llamada", 60000, 1, 3600000);
    s.DefRepeticiones = Ranged<std::uint32_t>(store, "Def Repeticiones", 3, 1, 100);
    s.DefTimeoutRS = Ranged<std::uint32_t>(store, "Def TimeoutRS", 1000, 1, 600000);
    s.DefTimeoutLlamada = Ranged<std::uint32_t>(store, "Def Timeout llamada", 60000, 1, 3600000);
    for (int i = 0; i < kPhoneListSize; ++i) s.PhoneList[static_cast<std::size_t>(i)] = store.GetString(kSection, PhoneKey(i));
    return s;
}

// The three Def values are not among those stored, so saving leaves their entries in the store as
// they are.
void WriteSetupSettings(platform::SettingsStore& store, const SetupSettings& s) {
    store.SetInt(kSection, "NumPerif", s.NumPerif);
    store.SetInt(kSection, "Puerto", s.Puerto);
    store.SetInt(kSection, "Baudios", s.Baudios);
    store.SetInt(kSection, "Paridad", s.Paridad);
    store.SetInt(kSection, "Longitud", s.Longitud);
    store.SetInt(kSection, "StopBits", s.StopBits);
    store.SetInt(kSection, "UsarModem", s.UsarModem ? 1 : 0);
    store.SetInt(kSection, "Tonos", s.Tonos ? 1 : 0);
    store.SetString(kSection, "CadenaIni", s.CadenaIni);
    store.SetInt(kSection, "Repeticiones", s.Repeticiones);
    store.SetInt(kSection, "TimeoutRS", s.TimeoutRS);
    store.SetInt(kSection, "Timeout llamada", s.TimeoutLlamada);
    for (int i = 0; i < kPhoneListSize; ++i) store.SetString(kSection, PhoneKey(i), s.PhoneList[static_cast<std::size_t>(i)]);
}

TakeOver TakeOverWorkstation(const WorkstationLink& from, SetupSettings& s) {
    TakeOver result;
    s.UsarModem = (from.modemWord & 1) != 0;
    // The second bit counts only together with the first: 3 means a call is already up and belongs
    // to the workstation, while 2 alone leaves the result at its defaults.
    if (s.UsarModem && (from.modemWord & 2) != 0) {
        result.ownsModemLine = false;
        result.modemLineUp = true;
    }
    // COM<digit>,<peripheral>,<baud>,<parity>,<data bits>,<stop bits>,<handshaking>
    const std::vector<std::string> cfg = SplitCommas(from.cfgRS);
    // Six fields are enough because the handshaking is not used. The port must be a single digit
    // from 1 to 9; otherwise the whole text is skipped. "COM1,05,9600,N,8,1,0" gives Puerto 0,
    // NumPerif 5, Longitud 8 and StopBits 0.
    if (cfg.size() >= 6 && cfg[0].size() == 4 && cfg[0].compare(0, 3, "COM") == 0 && cfg[0][3] >= '1' &&
        cfg[0][3] <= '9') {
        long peripheral = 0, baud = 0;
        s.Puerto = static_cast<std::uint8_t>(cfg[0][3] - '1');
        if (Number(cfg[1], peripheral) && peripheral >= 0 && peripheral <= 99)
            s.NumPerif = static_cast<std::uint8_t>(peripheral);
        if (Number(cfg[2], baud) && baud > 0) s.Baudios = static_cast<std::uint32_t>(baud);
        const std::string letters = "NOE";  // a lower-case letter is not among them: no parity
        // The position of the letter is the stored code: O gives 1 and E gives 2. An empty field
        // counts as no parity.
        const auto parity = cfg[3].empty() ? std::string::npos : letters.find(cfg[3][0]);
        s.Paridad = static_cast<std::uint8_t>(parity == std::string::npos ? 0 : parity);
        if (cfg[4].size() == 1 && cfg[4][0] >= '5' && cfg[4][0] <= '8') s.Longitud = static_cast<std::uint8_t>(cfg[4][0] - '0');
        // "1" maps to 0 and "2" to 2; other texts keep the current setting.
        if (cfg[5] == "1" || cfg[5] == "2") s.StopBits = static_cast<std::uint8_t>((cfg[5][0] - '1') * 2);
    }
    const std::vector<std::string> avz = SplitCommas(from.avzRS);
    long retries = 0, reply = 0, call = 0;
    // The three values are taken together or not at all. The upper limits, in seconds, match the
    // millisecond ranges accepted when the settings are loaded: "3,2,60" gives 3 tries, 2000 ms
    // and 60000 ms.
    if (avz.size() >= 3 && Number(avz[0], retries) && Number(avz[1], reply) && Number(avz[2], call) && retries > 0 &&
        reply > 0 && reply <= 600 && call > 0 && call <= 3600) {
        s.Repeticiones = static_cast<std::uint32_t>(retries);
        s.TimeoutRS = static_cast<std::uint32_t>(reply * 1000);
        s.TimeoutLlamada = static_cast<std::uint32_t>(call * 1000);
    }
    s.CadenaIni = from.iniModem;
    // The dial command has four characters before the number: "ATDT0123" sets tone dialling and
    // leaves "0123" for the phone list.
    s.Tonos = from.numModem.size() > 3 && from.numModem[3] == 'T';
    // Moves from the back so that no entry is overwritten before it has been copied; the last one
    // drops out.
    for (std::size_t i = kPhoneListSize - 1; i > 0; --i) s.PhoneList[i] = s.PhoneList[i - 1];
    s.PhoneList[0] = from.numModem.size() > 4 ? from.numModem.substr(4) : std::string();
    return result;
}

std::optional<std::uint8_t> ParsePeripheralNumber(const std::string& typed) {
    const auto first = typed.find_first_not_of(' ');
    if (first == std::string::npos) return std::nullopt;
    const std::string digits = typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    long value = 0;
    // The digit test also excludes a sign and inner blanks, so the value cannot be negative and
    // only the upper bound is left to check. "007" gives 7, and a digit string too long for a long
    // fails in Number.
    if (digits.find_first_not_of("0123456789") != std::string::npos || !Number(digits, value) ||
        value > 99)
        return std::nullopt;
    return static_cast<std::uint8_t>(value);
}

void TakePhoneNumber(SetupSettings& settings, const std::string& typed) {
    auto& list = settings.PhoneList;
    const auto first = typed.find_first_not_of(' ');
    const std::string number =
        first == std::string::npos ? list[0] : typed.substr(first, typed.find_last_not_of(' ') - first + 1);
    auto found = std::find(list.begin(), list.end(), number);
    if (found == list.end()) found = list.end() - 1;
    // Brings the found entry to the front and shifts those before it down by one: A, B, C with C
    // typed becomes C, A, B. For a new number the last entry is brought forward and then
    // overwritten.
    std::rotate(list.begin(), found, found + 1);
    list[0] = number;
}

}  // namespace tavo::setup
