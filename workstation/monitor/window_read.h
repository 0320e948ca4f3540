#pragma once
// The read telegram of a monitoring window and the numbers it is built from.
#include <optional>
#include <string>
#include <string_view>

namespace tavo::monitor {

// Controllers address registers with four hexadecimal digits and ask for at
// most two digits' worth of them in one telegram.
constexpr long kLastRegister = 65535;
constexpr long kMaxRegisterCount = 255;

// The leading decimal digits of a box's text; an empty text, or one that does
// not start with a digit, is 0. Saturates rather than overflowing on absurdly
// long digit strings.
long LeadingNumber(std::string_view text);

// A peripheral goes on the line as exactly two decimal digits.
bool IsPeripheral(std::string_view peripheral);

// Whether a block of `count` registers starting at `first` can be asked for
// in one telegram.
bool IsRegisterBlock(long first, long count);

// "/" + peripheral + read command + first register (4 hex digits) + count
// (2 hex digits), with checksum and ";". Nothing when the peripheral is not
// two digits or the block does not fit one telegram: such a text must never
// reach the line.
std::optional<std::string> BuildWindowRead(std::string_view peripheral, std::string_view readCommand,
                                           long first, long count);

// The identity query a loaded window sends once: "/" + peripheral + "10".
std::optional<std::string> BuildModelQuery(std::string_view peripheral);

// The clock read of the current controller: "/" + peripheral + "1D".
std::optional<std::string> BuildClockRead(std::string_view peripheral);

// The error-relay read of the current controller from the model's
// "RELESERROR" line (command in field 2, first register in field 4, mask in
// field 5). Nothing when the line lacks one of them or its start is not a number.
std::optional<std::string> BuildErrorRelayRead(std::string_view peripheral, std::string_view errorRelayLine);

}  // namespace tavo::monitor
