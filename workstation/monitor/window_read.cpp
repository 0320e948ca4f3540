#include "workstation/monitor/window_read.h"

#include <cctype>

#include "protocol/telegram_checksum.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"

namespace tavo::monitor {

long LeadingNumber(std::string_view text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value > 100000000L) return value;  // far past any register number
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsPeripheral(std::string_view peripheral) {
    return peripheral.size() == 2 && std::isdigit(static_cast<unsigned char>(peripheral[0])) &&
           std::isdigit(static_cast<unsigned char>(peripheral[1]));
}

bool IsRegisterBlock(long first, long count) {
    return first >= 0 && count >= 1 && count <= kMaxRegisterCount && first + count - 1 <= kLastRegister;
}

std::string HexText(long value) {
    static const char kDigits[] = "0123456789ABCDEF";
    if (value <= 0) return "0";
    std::string text;
    while (value > 0) {
        text.insert(text.begin(), kDigits[value % 16]);
        value /= 16;
    }
    return text;
}

std::optional<std::string> BuildWindowRead(std::string_view peripheral, std::string_view readCommand,
                                           long first, long count) {
    if (!IsPeripheral(peripheral) || !IsRegisterBlock(first, count)) return std::nullopt;
    std::string text = "/";
    text += peripheral;
    text += readCommand;
    text += protocol::PadZeros(HexText(first), 4);
    text += protocol::PadZeros(HexText(count), 2);
    return protocol::AddChecksum(text);
}

std::optional<std::string> BuildModelQuery(std::string_view peripheral) {
    if (!IsPeripheral(peripheral)) return std::nullopt;
    return protocol::AddChecksum("/" + std::string(peripheral) + "10");
}

std::optional<std::string> BuildClockRead(std::string_view peripheral) {
    if (!IsPeripheral(peripheral)) return std::nullopt;
    return protocol::AddChecksum("/" + std::string(peripheral) + "1D");
}

std::optional<std::string> BuildErrorRelayRead(std::string_view peripheral, std::string_view line) {
    if (!IsPeripheral(peripheral)) return std::nullopt;
    const std::string command = protocol::Troc(line, "-", 2);
    const std::string start = protocol::Troc(line, "-", 4);
    const std::string mask = protocol::Troc(line, "-", 5);
    // Troc hands back the last field when there are fewer: count the fields.
    std::size_t separators = 0;
    for (char c : line) separators += c == '-' ? 1 : 0;
    if (separators < 4 || command.empty() || mask.empty() || start.empty() ||
        start.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const long first = LeadingNumber(start);
    const long count = static_cast<long>(mask.size());
    if (!IsRegisterBlock(first, count)) return std::nullopt;
    std::string text = "/" + std::string(peripheral) + command + protocol::PadZeros(HexText(first), 4) +
                       protocol::PadZeros(HexText(count), 2);
    return protocol::AddChecksum(text);
}

}  // namespace tavo::monitor
