/*
 * Converts the loader's link settings between the fixed-column link file, the workstation's
 * comma-separated texts and the values used to open the port. A file is read into a copy that must
 * pass LinkSettingsInRange before it replaces the caller's settings; on failure the caller gets
 * the defaults and a status that says why. The workstation's text is parsed first, then compared
 * with the link or taken over into it. Several fields are table indices, so the range check must
 * come before LinkLine.
 */
#include "tools/loader/link_settings.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/atomic_file.h"

namespace tavo::loader {

namespace {

// Decimal from `text`: leading blanks skipped, reading stops at the first
// non-digit. Nothing when no digit comes first.
std::optional<long> Decimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Tested before the multiplication, so the value reaches at most 100000000 * 10 + 9, which
        // fits a 32-bit long.
        if (value > 100000000) return std::nullopt;  // wider than any column
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A line that ends inside the column gives the digits it has; one that ends before it, or a blank
// column, gives nothing.
std::optional<long> Field(std::string_view line, std::size_t at, std::size_t width) {
    if (at >= line.size()) return std::nullopt;
    return Decimal(line.substr(at, width));
}

// The workstation writes times in whole seconds.
std::string AvzText(const LinkSettings& link) {
    // Retries 3, 2500 ms and 30000 ms give "3,2,30". SameAsWorkstation compares this as text, so
    // its form matters.
    return std::to_string(link.LoadRetries) + "," + std::to_string(link.LoadReplyTimeoutMs / 1000) + "," +
           std::to_string(link.LoadCallTimeoutMs / 1000);
}

std::vector<std::string> SplitCommas(const std::string& text) {
    // Starts with one part, so parts[0] exists even for an empty text; "a,,b" gives three parts,
    // the middle one empty.
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == ',') parts.emplace_back();
        else parts.back() += c;
    }
    return parts;
}

}  // namespace

void DefaultLinkSettings(LinkSettings& link, const LoaderSettings& defaults) {
    link.PeripheralNumber = 0;
    link.BaudIndex = 3;
    link.ParityIndex = 0;
    link.ByteSizeIndex = 0;
    link.StopBitIndex = 0;
    link.PortIndex = 0;
    link.UseModem = false;
    link.OwnModemCall = false;
    link.LoadRetries = defaults.LinkRetries;
    link.LoadReplyTimeoutMs = defaults.ReplyTimeoutMs;
    link.LoadCallTimeoutMs = defaults.CallTimeoutMs;
}

// Looks the indices up unchecked, so LinkSettingsInRange must have passed first. Byte size index 0
// means 7 data bits, 1 means 8.
tools::ModemLineSettings LinkLine(const LinkSettings& l) {
    return {kBaudRates[l.BaudIndex], kParityCodes[l.ParityIndex], static_cast<std::uint8_t>(7 + l.ByteSizeIndex),
            kStopBitCodes[l.StopBitIndex], static_cast<std::uint32_t>(l.LoadReplyTimeoutMs)};
}

// The upper limits also fit the file's columns: one digit for the port, two for the retries, six
// for each time. Larger values would shift the columns that ReadLinkConfigFile finds by position.
bool LinkSettingsInRange(const LinkSettings& l) {
    return l.PeripheralNumber <= kNoPeripheral && l.BaudIndex < kBaudRates.size() &&
           l.ParityIndex < kParityCodes.size() && l.ByteSizeIndex <= 1 && l.StopBitIndex < kStopBitCodes.size() &&
           l.PortIndex <= 9 && l.LoadRetries >= 1 && l.LoadRetries <= 99 && l.LoadReplyTimeoutMs >= 1 &&
           l.LoadReplyTimeoutMs <= 999999 && l.LoadCallTimeoutMs >= 1 && l.LoadCallTimeoutMs <= 999999;
}

LinkFileStatus ReadLinkConfigFile(const std::string& path, const LoaderSettings& defaults, LinkSettings& link) {
    std::string bytes;
    if (!platform::ReadWholeFile(path, bytes, platform::kSettingsFileLimit)) {
        DefaultLinkSettings(link, defaults);
        return LinkFileStatus::Missing;
    }
    const std::vector<std::string> lines = platform::SplitLines(bytes);
    // The six line fields end at column 15, counted from 0, so 16 characters are the least that
    // hold them.
    if (lines.empty() || lines[0].size() < 16) {
        DefaultLinkSettings(link, defaults);
        return LinkFileStatus::Short;
    }
    const std::string& first = lines[0];
    LinkSettings read = link;
    std::optional<long> values[6];
    if (first.substr(0, 2) == "AA") values[0] = kNoPeripheral;
    else values[0] = Field(first, 0, 2);
    values[1] = Field(first, 3, 2);
    values[2] = Field(first, 6, 2);
    values[3] = Field(first, 9, 2);
    values[4] = Field(first, 12, 2);
    values[5] = Field(first, 15, 1);
    // One column without a number makes the whole file invalid; no single field falls back to a
    // default.
    for (const auto& v : values) {
        if (!v || *v > 255) {
            DefaultLinkSettings(link, defaults);
            return LinkFileStatus::Invalid;
        }
    }
    read.PeripheralNumber = static_cast<std::uint8_t>(*values[0]);
    read.BaudIndex = static_cast<std::uint8_t>(*values[1]);
    read.ParityIndex = static_cast<std::uint8_t>(*values[2]);
    read.ByteSizeIndex = static_cast<std::uint8_t>(*values[3]);
    read.StopBitIndex = static_cast<std::uint8_t>(*values[4]);
    read.PortIndex = static_cast<std::uint8_t>(*values[5]);
    // Retries and times are optional. Written as " 03 002500 030000" they fill columns 16 to 32,
    // hence 33 characters; a shorter line takes all three from the defaults.
    if (first.size() >= 33) {
        const auto retries = Field(first, 17, 3);
        const auto reply = Field(first, 20, 7);
        const auto call = Field(first, 27, 7);
        if (!retries || !reply || !call) {
            DefaultLinkSettings(link, defaults);
            return LinkFileStatus::Invalid;
        }
        read.LoadRetries = static_cast<std::int32_t>(*retries);
        read.LoadReplyTimeoutMs = static_cast<std::int32_t>(*reply);
        read.LoadCallTimeoutMs = static_cast<std::int32_t>(*call);
    } else {
        read.LoadRetries = defaults.LinkRetries;
        read.LoadReplyTimeoutMs = defaults.ReplyTimeoutMs;
        read.LoadCallTimeoutMs = defaults.CallTimeoutMs;
    }
    if (!LinkSettingsInRange(read)) {
        DefaultLinkSettings(link, defaults);
        return LinkFileStatus::Invalid;
    }
    // A second line means a modem and holds the dial string. With the first line alone, modem
    // values left in the copy are cleared.
    if (lines.size() < 2) {
        read.UseModem = false;
        read.OwnModemCall = false;
        read.DialString.clear();
        read.ModemInit.clear();
        read.PinRequired = false;
    } else {
        read.UseModem = true;
        read.OwnModemCall = true;
        read.DialString = lines[1];
        if (lines.size() < 3) {
            read.ModemInit.clear();
            read.PinRequired = false;
        } else if (!lines[2].empty()) {
            // The first character is a marker, not modem text: "@ATZ" sets the PIN flag and gives
            // "ATZ"; any other marker clears the flag.
            read.PinRequired = lines[2][0] == '@';
            read.ModemInit = lines[2].substr(1);
        } else {
            read.ModemInit.clear();
        }
    }
    link = read;
    return LinkFileStatus::Read;
}

std::string LinkConfigText(const LinkSettings& l, const LoaderSettings& defaults) {
    char line[64];
    if (l.PeripheralNumber == kNoPeripheral) {
        std::snprintf(line, sizeof line, "AA %02i %02i %02i %02i %1i", l.BaudIndex, l.ParityIndex, l.ByteSizeIndex,
                      l.StopBitIndex, l.PortIndex);
    } else {
        std::snprintf(line, sizeof line, "%02i %02i %02i %02i %02i %1i", l.PeripheralNumber, l.BaudIndex,
                      l.ParityIndex, l.ByteSizeIndex, l.StopBitIndex, l.PortIndex);
    }
    std::string text(line, 16);
    // Values equal to the defaults are left out, so such a file follows the defaults in force when
    // it is next read.
    if (l.LoadRetries == defaults.LinkRetries && l.LoadReplyTimeoutMs == defaults.ReplyTimeoutMs &&
        l.LoadCallTimeoutMs == defaults.CallTimeoutMs) {
        text += "\r\n";
    } else {
        std::snprintf(line, sizeof line, " %02i %06li %06li\r\n", static_cast<int>(l.LoadRetries),
                      static_cast<long>(l.LoadReplyTimeoutMs), static_cast<long>(l.LoadCallTimeoutMs));
        text += line;
    }
    if (l.UseModem) {
        text += l.DialString + "\r\n";
        // The marker goes out even with no modem text, because the PIN flag is stored nowhere
        // else.
        text += l.PinRequired ? '@' : '%';
        if (!l.ModemInit.empty()) text += l.ModemInit + "\r\n";
    }
    return text;
}

platform::Result WriteLinkConfigFile(const std::string& path, const LinkSettings& link,
                                     const LoaderSettings& defaults) {
    return platform::WriteFileAtomic(path, LinkConfigText(link, defaults));
}

std::optional<WorkstationLink> ReadWorkstationCfgRS(const std::string& cfgRS) {
    const std::vector<std::string> parts = SplitCommas(cfgRS);
    // Exactly four characters are accepted: COM3 becomes port index 2.
    if (parts.size() < 6 || parts[0].size() != 4 || parts[0].substr(0, 3) != "COM") return std::nullopt;
    const char port = parts[0][3];
    if (port < '1' || port > '9') return std::nullopt;
    WorkstationLink ws;
    ws.PortIndex = static_cast<std::uint8_t>(port - '1');
    const auto peripheral = Decimal(parts[1]);
    const auto baud = Decimal(parts[2]);
    if (!peripheral || *peripheral > 99 || !baud || parts[3].empty() || parts[4].empty() || parts[5].empty()) {
        return std::nullopt;
    }
    ws.PeripheralNumber = static_cast<std::uint8_t>(*peripheral);
    // The loop takes the first table rate that is not below the given one; index 3 stays when the
    // given rate is above them all.
    ws.BaudIndex = 3;
    for (std::size_t i = 0; i < kBaudRates.size(); ++i) {
        if (kBaudRates[i] >= static_cast<unsigned long>(*baud)) {
            ws.BaudIndex = static_cast<std::uint8_t>(i);
            break;
        }
    }
    switch (parts[3][0]) {
        case 'E': ws.ParityIndex = 1; break;
        case 'O': ws.ParityIndex = 2; break;
        default: ws.ParityIndex = 0; break;
    }
    const char bits = parts[4][0];
    const char stop = parts[5][0];
    // Checked before the subtractions, so both indices come out as 0 or 1: '8' data bits give 1,
    // '1' stop bit gives 0.
    if ((bits != '7' && bits != '8') || (stop != '1' && stop != '2')) return std::nullopt;
    ws.ByteSizeIndex = static_cast<std::uint8_t>(bits - '7');
    ws.StopBitIndex = static_cast<std::uint8_t>(stop - '1');
    return ws;
}

// The times and retries are compared as text: 2500 ms matches a 2, but "03,2,30" does not match
// "3,2,30".
bool SameAsWorkstation(const LinkSettings& l, const WorkstationLink& ws, const std::string& avzRS,
                       const std::string& numModem) {
    return ws.PortIndex == l.PortIndex && ws.PeripheralNumber == l.PeripheralNumber && ws.BaudIndex == l.BaudIndex &&
           ws.ParityIndex == l.ParityIndex && ws.ByteSizeIndex == l.ByteSizeIndex &&
           ws.StopBitIndex == l.StopBitIndex && avzRS == AvzText(l) && numModem == l.DialString;
}

void TakeOverWorkstationLink(LinkSettings& l, const WorkstationLink& ws, const std::string& avzRS) {
    l.PortIndex = ws.PortIndex;
    l.PeripheralNumber = ws.PeripheralNumber;
    l.BaudIndex = ws.BaudIndex;
    l.ParityIndex = ws.ParityIndex;
    l.ByteSizeIndex = ws.ByteSizeIndex;
    l.StopBitIndex = ws.StopBitIndex;
    const std::vector<std::string> parts = SplitCommas(avzRS);
    const auto number = [&](std::size_t i) { return i < parts.size() ? Decimal(parts[i]) : std::nullopt; };
    // A missing, unreadable or out-of-range number leaves the loader's own value in place; the two
    // times below work alike.
    if (const auto retries = number(0); retries && *retries >= 1 && *retries <= 99) {
        l.LoadRetries = static_cast<std::int32_t>(*retries);
    }
    // Seconds become milliseconds: at most 999 * 1000 = 999000, inside the 999999 that
    // LinkSettingsInRange allows.
    if (const auto reply = number(1); reply && *reply >= 1 && *reply <= 999) {
        l.LoadReplyTimeoutMs = static_cast<std::int32_t>(*reply * 1000);
    }
    if (const auto call = number(2); call && *call >= 1 && *call <= 999) {
        l.LoadCallTimeoutMs = static_cast<std::int32_t>(*call * 1000);
    }
    // The workstation's line is already up, so this is a modem link without a call of the loader's
    // own.
    l.UseModem = true;
    l.OwnModemCall = false;
}

}  // namespace tavo::loader
