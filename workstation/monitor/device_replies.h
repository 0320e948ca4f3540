#pragma once
// Decoding the replies that are not a monitoring window's register list:
// identity, error relays, controller clock, expansion-card map and the
// front panel's LEDs and texts. Pure text in, values out; the dispatcher's
// decoders put the values into their windows.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavo::monitor {

// The values of a stored reply from data position `start` (0-based index in
// the reply), `width` characters each, as long as a value ends before the
// two unused characters that precede the checksum.
std::vector<std::string> ReplyValues(std::string_view reply, std::size_t start, std::size_t width);

// Four hexadecimal digits as a signed 16-bit value in decimal.
std::string Signed16Text(std::string_view digits);

// Identity reply "90": the model code (two characters) and the version text
// "T" + code + "-v" + digit + "." + digit. Nothing for a shorter reply or
// another code.
struct ModelReply {
    std::string modelCode;
    std::string version;
};
std::optional<ModelReply> DecodeModelReply(std::string_view reply);

// The six error relays in indicator order; a relay's letter in the mask of
// the model's "RELESERROR" line is its letter's place in this text.
inline constexpr std::string_view kRelayLetters = "BDOLAS";
using RelayTexts = std::array<std::string, 6>;
enum class RelayState { Unknown, Ok, Active };

// Writes each value of an error-relay read into the text of the relay its
// mask letter names, as a decimal number; values without a letter of the
// six are ignored.
void ApplyErrorRelayReply(std::string_view reply, std::string_view mask, RelayTexts& texts);
// Unknown while no value came; the battery (0) is active unless it reads
// 255, the others are active at 255.
RelayState StateOfRelay(int index, const std::string& text);
// An unknown relay counts as active.
bool AnyRelayActive(const RelayTexts& texts);

// Clock reply "9D": second, minute, hour, day, month, year, weekday, each
// without leading zeros; a field that is not a number stays as it came.
std::vector<std::string> DecodeClockReply(std::string_view reply);

// Expansion-map reply: one item per slot register, "register-card code".
std::vector<std::string> ExpansionSlotItems(std::string_view reply);
// The register-type entries of the cards in the slots: for every slot whose
// code is above 0 and every "AMPLIACION" line with that code (field 7), the
// card name (field 6), the two characters "\n" and the slot index.
std::vector<std::string> ExpansionCardEntries(const std::vector<std::string>& slotItems,
                                              const std::vector<std::string>& cardLines);

// LED read: each value with its register; only "FF" is on.
struct LedValue {
    long reg = 0;
    bool on = false;
};
std::vector<LedValue> DecodeLedReply(std::string_view reply);

// A front-panel text: the line of a display read ("98"), else the 16-bit
// value of a one-register read.
std::string DecodeFrontPanelText(std::string_view reply);

}  // namespace tavo::monitor
