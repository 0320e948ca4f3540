/*
 * Carries out the tool's jobs on the controller: each function sends its requests over the link,
 * checks the reply and stores the result in the shared state, returning false on failure. Setup,
 * text and description files go through FileService, after the controller's version has been asked
 * for to build the file name. Texts, descriptions and writes need a setup of the same version in
 * hand, so a setup has to be read or loaded first. Version, clock and restart use short requests
 * of their own.
 */
#include "tools/setup/device_operations.h"

#include <cstdio>

#include "tools/common/language_table.h"
#include "tools/setup/file_service.h"
#include "tools/setup/setup_cache.h"

namespace tavo::setup {
namespace {

// A context may bring its own clock; without one the system time is used.
std::time_t Now(const DeviceContext& c) { return c.now ? c.now() : std::time(nullptr); }

// The controller's setup version ("VER": exactly four characters).
bool DeviceSetupVersion(DeviceContext& c, tools::TelegramFramer& dollar, std::string& version) {
    if (!c.link.LinkTransact(dollar, "VER", version)) return false;
    if (version.size() != 4) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
        return false;
    }
    return true;
}

// Texts, descriptions and writes belong to one version: a controller of
// another version is never mixed with the setup in hand.
bool SameVersionAsSetup(DeviceContext& c, tools::TelegramFramer& dollar, std::string& version) {
    if (!DeviceSetupVersion(c, dollar, version)) return false;
    if (version != c.state.header.version) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.Version.Error."));
        return false;
    }
    return true;
}

// Puts a point after the first character: "12" becomes "1.2" and "05" becomes "0.5". Texts shorter
// than two characters come back unchanged.
std::string WithPoint(const std::string& twoDigits) {
    return twoDigits.size() < 2 ? twoDigits : twoDigits.substr(0, 1) + "." + twoDigits.substr(1);
}

// The length is tested first, so no character past the end is read. On failure the value is left
// as it was.
bool Decimal2(const std::string& text, std::size_t at, int& value) {
    if (text.size() < at + 2 || text[at] < '0' || text[at] > '9' || text[at + 1] < '0' || text[at + 1] > '9')
        return false;
    value = (text[at] - '0') * 10 + (text[at + 1] - '0');
    return true;
}

// The month must be 1 to 12, as it indexes the table. Dividing by four is enough for the years
// ClockFromReply produces, 1970 to 2037, where 2000 is a leap year.
int DaysInMonth(int month, int year) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && year % 4 == 0 ? 29 : days[month - 1];
}

}  // namespace

// This read replaces the setup in hand, so the version is not compared with it. A reply of "AB12"
// gives the identifier "AB" and the version "1.2"; both stay set even if the file read then fails.
bool ReadSetupFromDevice(DeviceContext& c, tools::TelegramFramer& dollar) {
    std::string version;
    if (!DeviceSetupVersion(c, dollar, version)) return false;
    c.state.deviceIdent = version.substr(0, 2);
    c.state.deviceVersion = WithPoint(version.substr(2, 2));
    FileService files(c.link, dollar, c.bridge, c.stop);
    const std::string name = ControllerFileName("SETR", version);
    std::string file;
    if (!files.ReadDeviceFile(name, kSetupFileBuffer, file)) return false;
    SetupHeader header;
    std::string image;
    if (ParseSetupFile(file, header, image) != SetupParse::Ok) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
        return false;
    }
    // Reached only after the whole file has parsed, so a failed read keeps the previous header and
    // image.
    c.state.Take(header, std::move(image));
    c.state.sourceName = name;
    c.state.sourceDate = FormatLocalTime(tools::LookupText("Dlg1.FORMAT_DATE."), Now(c));
    return true;
}

bool ReadLiteralsFromDevice(DeviceContext& c, tools::TelegramFramer& dollar) {
    std::string version;
    if (!SameVersionAsSetup(c, dollar, version)) return false;
    FileService files(c.link, dollar, c.bridge, c.stop);
    const std::string name = ControllerFileName("LITE", version);
    std::string file;
    if (!files.ReadDeviceFile(name, kTextFileBuffer, file)) return false;
    const SetupHeader& h = c.state.header;
    // The sizes come from the header in hand. With 300 literal and 200 option bytes, a file under
    // 500 bytes is refused before the state changes; from a longer one, bytes 0 to 299 and 300 to
    // 499 are kept and the rest is dropped.
    if (file.size() < h.LiteralBytes() + h.OptionBytes()) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
        return false;
    }
    c.state.literalTexts = file.substr(0, h.LiteralBytes());
    c.state.optionTexts = file.substr(h.LiteralBytes(), h.OptionBytes());
    StoreCacheFile(c.cacheFolder, name, file.substr(0, h.LiteralBytes() + h.OptionBytes()));
    return true;
}

bool ReadDescriptionsFromDevice(DeviceContext& c, tools::TelegramFramer& dollar) {
    std::string version;
    if (!SameVersionAsSetup(c, dollar, version)) return false;
    FileService files(c.link, dollar, c.bridge, c.stop);
    const std::string name = ControllerFileName("DESC", version);
    std::string file;
    if (!files.ReadDeviceFile(name, kDescriptionFileBuffer, file)) return false;
    const std::size_t want = c.state.header.DescriptionBytes();
    if (file.size() < want) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
        return false;
    }
    c.state.descriptions = file.substr(0, want);
    // Caches just the part taken into the state, under the name that carries the controller's
    // version.
    StoreCacheFile(c.cacheFolder, name, c.state.descriptions);
    return true;
}

bool WriteSetupToDevice(DeviceContext& c, tools::TelegramFramer& dollar) {
    // Built and measured before anything is sent, so a setup that is too large causes no traffic
    // on the link.
    const std::string file = BuildSetupFile(c.state.header, c.state.image);
    // The controller takes its setup in one buffer; a larger one would be
    // cut, so it is not sent at all.
    if (file.size() > kSetupFileBuffer) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.GrabarSetup.Error."));
        return false;
    }
    std::string version;
    if (!SameVersionAsSetup(c, dollar, version)) return false;
    FileService files(c.link, dollar, c.bridge, c.stop);
    const std::string name = ControllerFileName("SETW", version);
    if (!files.WriteDeviceFile(name, file)) return false;
    // Set only after the whole write succeeded.
    c.state.savedName = name;
    return true;
}

// Returns an empty text when the reply starts with "FF", repeats the identity, lacks four hex
// digits after its first two characters, or holds a value above 256. The min keeps substr from
// throwing on a reply shorter than two characters.
std::string BootVersionText(const std::string& identity, const std::string& boot) {
    if (boot.substr(0, 2) == "FF" || boot == identity || !StartsWithHex(boot.substr(std::min<std::size_t>(2, boot.size())), 4))
        return {};
    const std::uint32_t v = HexTextValue(boot.substr(2, 4));
    if (v > 256) return {};
    // A value of 5 is padded to "05" and gives "0.5", 25 gives "2.5" and 256 gives "2.56".
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02u", static_cast<unsigned>(v));
    return WithPoint(digits);
}

bool ReadDeviceVersion(DeviceContext& c, tools::TelegramFramer& slash) {
    std::string identity, boot;
    if (!c.link.LinkTransact(slash, "10", identity) || !c.link.LinkTransact(slash, "1001", boot)) return false;
    // The identifier is read from characters 2 and 3 and the version from 4 and 5, so six are
    // needed. An empty boot version, by contrast, does not fail the job.
    if (identity.size() < 6) {
        tools::ShowPlain(c.bridge, tools::LookupText("CTSetupDlg.LeerSetup.Error."));
        return false;
    }
    c.state.bootVersion = BootVersionText(identity, boot);
    c.state.deviceIdent = identity.substr(2, 2);
    c.state.deviceVersion = WithPoint(identity.substr(4, 2));
    return true;
}

// Skips two characters, then reads second, minute, hour, day, month and year as two digits each,
// so 14 characters are needed. Text that is not digits fails and leaves the result untouched;
// numbers out of range are replaced instead.
bool ClockFromReply(const std::string& reply, std::tm& local) {
    int second = 0, minute = 0, hour = 0, day = 0, month = 0, year = 0;
    if (!Decimal2(reply, 2, second) || !Decimal2(reply, 4, minute) || !Decimal2(reply, 6, hour) ||
        !Decimal2(reply, 8, day) || !Decimal2(reply, 10, month) || !Decimal2(reply, 12, year))
        return false;
    if (second > 59) second = 0;
    if (minute > 59) minute = 0;
    if (hour > 23) hour = 1;
    if (month < 1 || month > 12) month = 1;
    // 25 becomes 2025 and 99 becomes 1999, while 38 to 69 become 1970. Month and year must be
    // settled before the day is checked: a 31 in April turns into 1.
    year = year < 38 ? 2000 + year : year < 70 ? 1970 : 1900 + year;
    if (day < 1 || day > DaysInMonth(month, year)) day = 1;
    local = std::tm {};
    local.tm_sec = second;
    local.tm_min = minute;
    local.tm_hour = hour;
    local.tm_mday = day;
    local.tm_mon = month - 1;
    local.tm_year = year - 1900;
    // Lets mktime work out whether summer time applies on that date.
    local.tm_isdst = -1;
    return true;
}

bool ReadDeviceClock(DeviceContext& c, tools::TelegramFramer& slash) {
    // The clock page asks every second: a controller that is away is not
    // worth a message each time.
    c.link.ShowErrors = 0;
    std::string reply;
    const bool answered = c.link.LinkTransact(slash, "1D", reply);
    // Switched back on before the reply is judged, so neither way out leaves later jobs without
    // messages.
    c.link.ShowErrors = 1;
    std::tm local {};
    if (!answered || !ClockFromReply(reply, local)) return false;
    c.state.deviceClock = std::mktime(&local);
    return true;
}

// Fields run from second to year, then the weekday counted from Monday as 0. Wednesday 5 March
// 2025, 14:07:09 has tm_wday 3, so (3 + 6) % 7 = 2 and the text is "9D09071405032502".
std::string ClockSetRequest(const std::tm& local) {
    char text[32];
    std::snprintf(text, sizeof text, "9D%02d%02d%02d%02d%02d%02d%02d", local.tm_sec, local.tm_min, local.tm_hour,
                  local.tm_mday, local.tm_mon + 1, local.tm_year % 100, (local.tm_wday + 6) % 7);
    return text;
}

bool SetDeviceClock(DeviceContext& c, tools::TelegramFramer& slash) {
    const std::time_t now = Now(c);
    std::tm local {};
    if (!::localtime_r(&now, &local)) return false;
    std::string reply;
    // A reply starting with "FF" counts as a refusal; the stored clock changes only once the
    // controller has accepted the time.
    if (!c.link.LinkTransact(slash, ClockSetRequest(local), reply) || reply.substr(0, 2) == "FF") return false;
    c.state.deviceClock = now;
    return true;
}

bool RestartDevice(DeviceContext& c, tools::TelegramFramer& slash) {
    static const char* const kRequests[] = {"1100", "11FF", "1101"};
    // A kind beyond the table falls back to 0, also in the context, before it is used as an index.
    // The request goes out through LinkSend, which hands back no reply text here.
    if (c.resetKind > 2) c.resetKind = 0;
    return c.link.LinkSend(slash, kRequests[c.resetKind]);
}

}  // namespace tavo::setup
