/*
 * Turns what the user types for a register into a write telegram, in two stages. AcceptWhileTyping
 * is a loose filter that lets half-typed numbers stand, and BuildValueWrite converts strictly and
 * gives nothing when a part does not fit. The register type, reduced to a ValueClass, decides both
 * the accepted text and the width of the value.
 */
#include "workstation/monitor/value_write.h"

#include <charconv>
#include <cmath>
#include <cstdint>

#include "protocol/hex_digits.h"
#include "protocol/telegram_checksum.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Empty text and a lone "-" pass, being steps on the way to a number; IntegerValue refuses both.
bool AcceptInteger(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!IsDigit(text[i]) && !(i == 0 && text[i] == '-')) return false;
    }
    return true;
}

// The exponent flag and the previous character decide each step: "1.5E-3" passes, while "1E5.2"
// fails because no separator may follow the exponent. "1.2.3" passes here and is refused by
// FloatValue.
bool AcceptFloat(std::string_view text) {
    bool exponent = false;
    char previous = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = static_cast<char>(Upper(std::string_view(&text[i], 1))[0]);
        const bool ok = IsDigit(c) || ((c == '.' || c == ',') && !exponent) || (c == '-' && i == 0) ||
                        ((c == 'E' || c == 'D') && i > 0 && !exponent) ||
                        ((c == '+' || c == '-') && (previous == 'E' || previous == 'D'));
        if (!ok) return false;
        if (c == 'E' || c == 'D') exponent = true;
        previous = c;
    }
    return true;
}

// A whole number that a 16-bit register holds, read signed or unsigned.
std::optional<std::uint16_t> IntegerValue(std::string_view text) {
    // The longest value in range without extra zeros, "-32768", has six characters.
    if (text.empty() || text.size() > 7) return std::nullopt;
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so "12a" is refused only by the check
    // that all of the text was consumed.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (value < -32768 || value > 65535) return std::nullopt;
    // A negative value becomes its two's complement: -1 gives 65535 and -32768 gives 32768, so -1
    // and 65535 write the same word.
    return static_cast<std::uint16_t>(value);
}

// The same reading whatever the locale: "." or "," before the fraction, "E"
// or "D" before the exponent.
std::optional<float> FloatValue(std::string_view text) {
    std::string plain;
    for (char c : text) {
        if (c == ',') c = '.';
        if (c == 'D' || c == 'd') c = 'E';
        plain += c;
    }
    if (plain.empty()) return std::nullopt;
    double value = 0;
    // from_chars ignores the locale but knows only "." and "E", hence the rewriting above: "1,5D2"
    // is read as "1.5E2", which is 150.
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
    const auto single = static_cast<float>(value);
    // Refuses "inf" and "nan", which from_chars accepts, and a number such as 1E39 that a double
    // holds but a single does not.
    if (!std::isfinite(single)) return std::nullopt;
    return single;
}

}  // namespace

ValueClass ClassOfType(std::string_view registerType) {
    const std::string type = Upper(registerType);
    if (type == "REG_RELAYS" || type == "OUT_DIGITAL" || type == "IN_DIGITAL") return ValueClass::OnOff;
    if (type == "REG_INTEGERS" || type == "TIM" || type == "CNT" || type == "REG_EEPROMI") return ValueClass::Integer;
    if (type == "REG_FLOATS" || type == "REG_EEPROMF") return ValueClass::Float;
    return ValueClass::Other;
}

bool AcceptWhileTyping(ValueClass valueClass, std::string_view text) {
    switch (valueClass) {
    case ValueClass::OnOff: return text == "On" || text == "Off";
    case ValueClass::Integer: return AcceptInteger(text);
    case ValueClass::Float: return AcceptFloat(text);
    case ValueClass::Other: return false;
    }
    return false;
}

std::optional<std::string> BuildValueWrite(const ValueWriteTarget& target, std::string_view text) {
    if (text.empty() || !IsPeripheral(target.peripheral)) return std::nullopt;
    const std::string command = protocol::Troc(target.commandPair, "-", 2);
    if (command.size() != 2 || protocol::HexDigitValue(command[0]) < 0 || protocol::HexDigitValue(command[1]) < 0) {
        return std::nullopt;
    }
    std::string_view digits = target.registerText;
    // "16-MOTOR" leaves "16". Text of digits alone is kept whole, since find_first_not_of then
    // gives npos.
    digits = digits.substr(0, digits.find_first_not_of("0123456789"));
    // Limits the length before the conversion, so a long run of digits never reaches
    // LeadingNumber.
    if (digits.size() > 5) return std::nullopt;
    const long reg = LeadingNumber(digits);
    if (reg > kLastRegister) return std::nullopt;

    std::string value;
    switch (ClassOfType(target.registerType)) {
    case ValueClass::OnOff: value = text == "On" ? "FF" : "00"; break;
    case ValueClass::Integer: {
        const auto number = IntegerValue(text);
        if (!number) return std::nullopt;
        value = protocol::PadZeros(protocol::HexNumber(*number), 4);
        break;
    }
    case ValueClass::Float: {
        const auto number = FloatValue(text);
        if (!number) return std::nullopt;
        value = protocol::PadZeros(protocol::SingleToHex(*number), 8);
        break;
    }
    case ValueClass::Other: return std::nullopt;
    }
    // Fixed widths keep the fields apart: peripheral "01", command "06", register 16 and integer
    // 16 give "/010600100010" before the checksum.
    return protocol::AddChecksum("/" + target.peripheral + command +
                                 protocol::PadZeros(protocol::HexNumber(static_cast<std::uint32_t>(reg)), 4) + value);
}

}  // namespace tavo::monitor
