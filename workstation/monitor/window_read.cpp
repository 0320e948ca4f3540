/*
 * Builds read telegrams as text and checks the numbers that go into them. The register builders
 * pass through BuildWindowRead and the plain commands through PeripheralCommand, so the peripheral
 * and block limits are tested before any text is put together. Input outside the limits gives an
 * empty optional, which callers have to handle.
 */
#include "workstation/monitor/window_read.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "protocol/hex_digits.h"
#include "protocol/telegram_checksum.h"
#include "protocol/troc.h"

namespace tavo::monitor {
namespace {

// "/" + peripheral + a command without data.
std::optional<std::string> PeripheralCommand(std::string_view peripheral, std::string_view command) {
    if (!IsPeripheral(peripheral)) return std::nullopt;
    std::string telegram = "/";
    telegram.append(peripheral).append(command);
    return protocol::AddChecksum(telegram);
}

}  // namespace

long LeadingNumber(std::string_view text) {
    long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Testing before the multiplication keeps the result at 1000000009 or less, which fits a
        // 32-bit long.
        if (value > 100000000L) return value;  // far past any register number
        value = value * 10 + (c - '0');
    }
    return value;
}

bool IsPeripheral(std::string_view peripheral) {
    // The size test protects the two index accesses, and the cast is needed because isdigit is
    // undefined for negative char values.
    return peripheral.size() == 2 && std::isdigit(static_cast<unsigned char>(peripheral[0])) &&
           std::isdigit(static_cast<unsigned char>(peripheral[1]));
}

bool IsRegisterBlock(long first, long count) {
    // The sum is the last register of the block: 65530 with count 6 ends at 65535 and passes, with
    // count 7 it does not.
    return first >= 0 && count >= 1 && count <= kMaxRegisterCount && first + count - 1 <= kLastRegister;
}

std::optional<std::string> BuildWindowRead(std::string_view peripheral, std::string_view readCommand,
                                           long first, long count) {
    if (!IsPeripheral(peripheral) || !IsRegisterBlock(first, count)) return std::nullopt;
    // A register block always fits: the first register in two bytes, the count in one.
    const auto start = static_cast<std::uint32_t>(first);
    std::string telegram = "/";
    telegram.append(peripheral).append(readCommand);
    // High byte first: register 1000 with count 10 is sent as the bytes 0x03, 0xE8 and 0x0A. The
    // casts lose nothing because IsRegisterBlock has bounded both numbers.
    telegram += protocol::HexByte(static_cast<std::uint8_t>(start >> 8));
    telegram += protocol::HexByte(static_cast<std::uint8_t>(start));
    telegram += protocol::HexByte(static_cast<std::uint8_t>(count));
    return protocol::AddChecksum(telegram);
}

std::optional<std::string> BuildModelQuery(std::string_view peripheral) {
    return PeripheralCommand(peripheral, "10");
}

std::optional<std::string> BuildClockRead(std::string_view peripheral) {
    return PeripheralCommand(peripheral, "1D");
}

std::optional<std::string> BuildErrorRelayRead(std::string_view peripheral, std::string_view line) {
    const std::string command = protocol::Troc(line, "-", 2);
    const std::string start = protocol::Troc(line, "-", 4);
    const std::string mask = protocol::Troc(line, "-", 5);
    // Troc hands back the last field when there are fewer: count the fields.
    if (std::count(line.begin(), line.end(), '-') < 4 || command.empty() || mask.empty() || start.empty() ||
        start.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    // The mask's length is the register count, so a mask of 16 characters reads 16 registers from
    // the start; one longer than 255 is refused by BuildWindowRead.
    return BuildWindowRead(peripheral, command, LeadingNumber(start), static_cast<long>(mask.size()));
}

}  // namespace tavo::monitor
