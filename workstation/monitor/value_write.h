#pragma once
// The new-value dialog's rules: which texts a register type accepts while
// the user types, and the write telegram for a value.
#include <optional>
#include <string>
#include <string_view>

namespace tavo::monitor {

enum class ValueClass { OnOff, Integer, Float, Other };

// By register type, compared without regard to case.
ValueClass ClassOfType(std::string_view registerType);

// Whether the value box may hold this text while the user types; the
// conversion on Accept still refuses what is not a value.
bool AcceptWhileTyping(ValueClass valueClass, std::string_view text);

// What a write needs of the monitoring window.
struct ValueWriteTarget {
    std::string registerText;  // "16" or "16-MOTOR"
    std::string peripheral;    // two digits
    std::string commandPair;   // read "-" write
    std::string registerType;
};

// "/" + peripheral + write command + register (4 hex digits) + value, with
// checksum and ";". Nothing when the text is not a value of the type, when
// the value does not fit the register (16 bits for integers, a finite single
// for floats) or when the register or peripheral cannot be addressed: a
// value is never wrapped into another one or sent to another register.
std::optional<std::string> BuildValueWrite(const ValueWriteTarget& target, std::string_view text);

}  // namespace tavo::monitor
