/*
 * Turns the controller's replies into texts, lists and relay states. ReplyValues cuts out the
 * fixed-width values for the relay, clock, expansion and LED decoders, and FirstRegister supplies
 * the number from which expansion and LED values are counted. Relay texts gather in the caller's
 * array, which the state functions then read; slot items feed the card lookup.
 */
#include "workstation/monitor/device_replies.h"

#include <cstdint>

#include "protocol/hex_digits.h"
#include "protocol/troc.h"
#include "protocol/value_encoding.h"
#include "workstation/monitor/register_reply.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

constexpr std::size_t kFirstRegisterAt = 5;  // after "/", peripheral and code
constexpr std::size_t kValuesAt = 9;         // after the first register

bool AllDigits(std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

long FirstRegister(std::string_view reply) {
    // A reply too short for a register gives 0; ReplyValues finds no values in it either.
    if (reply.size() < kValuesAt) return 0;
    return static_cast<long>(protocol::ReadHex(reply.substr(kFirstRegisterAt, 4), protocol::HexRule::StopAtNonHex));
}

}  // namespace

std::vector<std::string> ReplyValues(std::string_view reply, std::size_t start, std::size_t width) {
    std::vector<std::string> values;
    // The two unused characters, the checksum and ";" close every reply.
    if (width == 0 || reply.size() < 5) return values;
    const std::size_t end = reply.size() - 5;
    // With start 9 and width 4, a reply of 22 characters ends its values at 17 and yields two, at
    // 9 and 13. An incomplete last value is dropped.
    for (std::size_t pos = start; pos + width <= end; pos += width) values.emplace_back(reply.substr(pos, width));
    return values;
}

std::string Signed16Text(std::string_view digits) {
    // The cast brings the sign back: FFFF is read as 65535 and becomes -1.
    return std::to_string(static_cast<std::int16_t>(protocol::ReadHex(digits, protocol::HexRule::StopAtNonHex)));
}

std::optional<ModelReply> DecodeModelReply(std::string_view reply) {
    // The length test covers reply[8], the last character used. Characters 5 to 8 reading 3012
    // give model code 30 and version T30-v1.2.
    if (ReplyCode(reply) != "90" || reply.size() < 9) return std::nullopt;
    ModelReply model;
    model.modelCode = std::string(reply.substr(5, 2));
    model.version = "T" + model.modelCode + "-v" + std::string(1, reply[7]) + "." + std::string(1, reply[8]);
    return model;
}

void ApplyErrorRelayReply(std::string_view reply, std::string_view mask, RelayTexts& texts) {
    const std::vector<std::string> values = ReplyValues(reply, kValuesAt, 2);
    // The k-th value belongs to the k-th letter of the mask, and the shorter of the two ends the
    // loop. Relays not named in the mask keep their earlier text, so several replies can fill one
    // set.
    for (std::size_t k = 0; k < values.size() && k < mask.size(); ++k) {
        const std::size_t index = kRelayLetters.find(mask[k]);
        if (index == std::string_view::npos) continue;
        texts[index] = std::to_string(protocol::ReadHex(values[k], protocol::HexRule::StopAtNonHex));
    }
}

RelayState StateOfRelay(int index, const std::string& text) {
    if (text.empty()) return RelayState::Unknown;
    const bool at255 = LeadingNumber(text) == 255;
    // The battery relay reads 255 while the battery is good.
    const bool active = index == 0 ? !at255 : at255;
    return active ? RelayState::Active : RelayState::Ok;
}

bool AnyRelayActive(const RelayTexts& texts) {
    for (int i = 0; i < 6; ++i) {
        // Unknown counts here too: false means that all six relays have been read and are Ok.
        if (StateOfRelay(i, texts[static_cast<std::size_t>(i)]) != RelayState::Ok) return true;
    }
    return false;
}

std::vector<std::string> DecodeClockReply(std::string_view reply) {
    std::vector<std::string> fields = ReplyValues(reply, kFirstRegisterAt, 2);
    for (std::string& field : fields) {
        // Leading zeros go, so 07 becomes 7; a field with other characters stays as received.
        if (AllDigits(field)) field = std::to_string(LeadingNumber(field));
    }
    return fields;
}

std::vector<std::string> ExpansionSlotItems(std::string_view reply) {
    std::vector<std::string> items;
    long reg = FirstRegister(reply);
    for (const std::string& value : ReplyValues(reply, kValuesAt, 4)) {
        // Registers are consecutive: first register 0010 is 16, so values 0005 and 0007 give 16-5
        // and 17-7.
        items.push_back(std::to_string(reg) + "-" + Signed16Text(value));
        ++reg;
    }
    return items;
}

std::vector<std::string> ExpansionCardEntries(const std::vector<std::string>& slotItems,
                                              const std::vector<std::string>& cardLines) {
    std::vector<std::string> entries;
    for (std::size_t slot = 0; slot < slotItems.size(); ++slot) {
        const long code = LeadingNumber(protocol::Troc(slotItems[slot], "-", 2));
        // A skipped slot still advances the index, so the later entries keep their real slot
        // number, counted from 0.
        if (code <= 0) continue;
        for (const std::string& line : cardLines) {
            const std::string cardCode = protocol::Troc(line, "-", 7);
            // The digit test keeps lines without a numeric code from matching. Each matching line
            // adds an entry, so one slot can give several.
            if (AllDigits(cardCode) && LeadingNumber(cardCode) == code) {
                entries.push_back(protocol::Troc(line, "-", 6) + "\\n" + std::to_string(slot));
            }
        }
    }
    return entries;
}

std::vector<LedValue> DecodeLedReply(std::string_view reply) {
    std::vector<LedValue> leds;
    long reg = FirstRegister(reply);
    // Only the exact text FF means lit; any other value is off, but still takes up a register
    // number.
    for (const std::string& value : ReplyValues(reply, kValuesAt, 2)) leds.push_back({reg++, value == "FF"});
    return leds;
}

std::string DecodeFrontPanelText(std::string_view reply) {
    // Code 98 carries text as hex pairs. Other replies are read as one signed value at characters
    // 9 to 12, hence the minimum length of 13; shorter ones give an empty text.
    if (ReplyCode(reply) == "98") return protocol::HexPairsToText(reply);
    if (reply.size() < 13) return {};
    return Signed16Text(reply.substr(kValuesAt, 4));
}

}  // namespace tavo::monitor
