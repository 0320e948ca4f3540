/*
 * Turns description records into fields, and reads and writes the values of those fields in the
 * setup image. FieldOf supplies the position, type and option range that the other functions work
 * from. A number is stored as a format byte followed by one, two or four bytes, high byte first;
 * an option is a single index byte. Formatting and parsing share this layout and find their bytes
 * through ImageOffset. Parsing finishes its checks before the first write, and EntryLine joins a
 * field's literal text with its value.
 */
#include "tools/setup/setup_values.h"

#include <cstdint>
#include <string_view>

#include "platform/blanks.h"

namespace tavo::setup {
namespace {

// The bytes of a field, or none when they do not lie wholly inside the image.
std::optional<std::size_t> ImageOffset(const std::string& image, std::uint16_t position, std::size_t bytes) {
    // Positions count the file header, so position 12 is image byte 0. A smaller one would wrap
    // around in the subtraction below.
    if (position < kSetupHeaderBytes) return std::nullopt;
    const std::size_t at = position - kSetupHeaderBytes;
    // The first test keeps the subtraction in the second from wrapping, and comparing with the
    // space left avoids a sum that could overflow.
    if (at > image.size() || bytes > image.size() - at) return std::nullopt;
    return at;
}

// Callers deal with text and unknown types first, so what remains here is the four-byte number.
std::size_t MagnitudeBytes(std::uint8_t type) { return type == kTypeNumber1 ? 1 : type == kTypeNumber2 ? 2 : 4; }

// The sign sits in the format byte, so one limit serves both signs: -128 is refused in a one-byte
// field just as 128 is.
std::uint64_t Limit(std::uint8_t type) {
    // Type 4 values are read back as signed 32-bit numbers.
    return type == kTypeNumber1 ? 127 : type == kTypeNumber2 ? 32767 : 2147483647;
}

// A slot of a table of equal slots, up to its first zero byte.
std::string Slot(const std::string& table, std::size_t slot, std::size_t width, std::size_t slots) {
    // The zero width is tested before the division. Dividing the table size counts complete slots
    // only, so a slot cut off at the end of the table reads as empty.
    if (width == 0 || slot >= slots || slot >= table.size() / width) return {};
    std::string text = table.substr(slot * width, width);
    const auto zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return text;
}

std::string TrimRight(std::string text, std::string_view chars) {
    const auto last = text.find_last_not_of(chars);
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

std::string LiteralSlot(const SetupState& setup, std::uint8_t literal) {
    return TrimRight(Slot(setup.literalTexts, literal, setup.header.textLength, setup.header.entryCount), " ");
}

}  // namespace

std::optional<SetupField> FieldOf(const SetupState& setup, std::size_t entry) {
    if (entry >= setup.header.entryCount) return std::nullopt;
    const std::size_t at = entry * kDescriptionRecordBytes;
    if (at + kDescriptionRecordBytes > setup.descriptions.size()) return std::nullopt;
    // Bytes are made unsigned so that values from 128 up stay positive. Bytes 3, 6 and 7 of a
    // record are not used.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(setup.descriptions[at + i]); };
    SetupField f;
    f.literal = byte(0);
    f.firstOption = byte(1);
    f.optionCount = byte(2);
    f.type = byte(4);
    f.length = byte(5);
    f.position = HighFirst16(setup.descriptions, at + 8);
    return f;
}

std::string FormatSetupValue(const std::string& image, std::uint16_t position, std::uint8_t type,
                             std::uint8_t length) {
    if (type == kTypeText) {
        const auto at = ImageOffset(image, position, length);
        if (!at) return {};
        std::string text = image.substr(*at, length);
        // The text ends at a zero byte, but blanks that ParseSetupValue padded it with stay in the
        // result.
        const auto zero = text.find('\0');
        if (zero != std::string::npos) text.resize(zero);
        return text;
    }
    if (type > kTypeNumber4) return {};
    const std::size_t bytes = MagnitudeBytes(type);
    const auto at = ImageOffset(image, position, 1 + bytes);
    if (!at) return {};
    const auto format = static_cast<std::uint8_t>(image[*at]);
    std::uint32_t raw = 0;
    for (std::size_t i = 0; i < bytes; ++i) raw = (raw << 8) | static_cast<std::uint8_t>(image[*at + 1 + i]);
    bool negative = (format & kSignBit) != 0;
    std::uint64_t magnitude = raw;
    // A four-byte value with its top bit set is taken as two's complement, whatever the format
    // byte's sign: FF FF FF FF shows as -1. Widening to 64 bits before negating keeps -2147483648
    // in range.
    if (type == kTypeNumber4 && static_cast<std::int32_t>(raw) < 0) {
        negative = true;
        magnitude = static_cast<std::uint64_t>(-static_cast<std::int64_t>(static_cast<std::int32_t>(raw)));
    }
    std::string digits = std::to_string(magnitude);
    const std::size_t d = format & 0x0F;
    if (d > 0) {
        // Leading zeros guarantee a digit before the point: 5 with two decimals becomes "005" and
        // then "0.05".
        if (digits.size() <= d) digits.insert(0, d + 1 - digits.size(), '0');
        digits.insert(digits.size() - d, 1, '.');
    }
    if (negative) digits.insert(digits.begin(), '-');
    return digits;
}

std::optional<ValueRefusal> ParseSetupValue(const std::string& typed, std::string& image, std::uint16_t position,
                                            std::uint8_t type, std::uint8_t length) {
    if (type == kTypeText) {
        if (typed.size() > length) return ValueRefusal{"Dlg3.Error.Texto.", length};
        const auto at = ImageOffset(image, position, length);
        if (!at) return ValueRefusal{"Dlg3.Error.Limites."};
        std::string padded = typed;
        // The blanks overwrite what is left of a longer old text: "AB" in a field of four stores
        // "AB" and two blanks.
        padded.resize(length, ' ');
        image.replace(*at, length, padded);
        return std::nullopt;
    }
    if (type > kTypeNumber4) return std::nullopt;
    const ValueRefusal notNumber{"Dlg3.Error.NoNumero."};
    std::string text(platform::TrimBlanks(typed));
    if (text.empty() || text.find_first_not_of("0123456789-.") != std::string::npos) return notNumber;
    if (text.find('-', 1) != std::string::npos) return notNumber;
    const bool negative = text[0] == '-';
    if (negative) text.erase(0, 1);
    std::size_t given = 0;
    bool point = false;
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        point = true;
        // Counts the digits after the point before it is removed: "12.5" leaves "125" with one
        // decimal given.
        given = text.size() - dot - 1;
        text.erase(dot, 1);
    }
    // "1.2.3" and a bare "-" or "." are no numbers.
    if (text.find('.') != std::string::npos || text.empty()) return notNumber;
    const std::size_t bytes = MagnitudeBytes(type);
    const auto at = ImageOffset(image, position, 1 + bytes);
    if (!at) return ValueRefusal{"Dlg3.Error.Limites."};
    const std::uint8_t format = static_cast<std::uint8_t>(image[*at]);
    const std::size_t decimals = format & 0x0F;
    // A field without decimals refuses even a trailing point, as in "5.".
    if (decimals == 0 && (point || given > 0)) return ValueRefusal{"Dlg3.Error.NoDecimales."};
    if (given > decimals) return ValueRefusal{"Dlg3.Error.Decimales."};
    // Scales the number to the field's decimals: with three of them, "1.5" becomes 1500 and "2"
    // becomes 2000.
    text.append(decimals - given, '0');
    std::uint64_t magnitude = 0;
    for (char c : text) {
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - '0');
        // Testing after each digit stops a long input before the 64-bit sum can overflow.
        if (magnitude > Limit(type)) return ValueRefusal{"Dlg3.Error.Limites."};
    }
    // The decimals belong to the field and are kept; the sign is set anew and the other bits
    // become 0.
    image[*at] = static_cast<char>((format & 0x0F) | (negative ? kSignBit : 0));
    // Writes the high byte first: 1500 in two bytes is 05 DC.
    for (std::size_t i = 0; i < bytes; ++i)
        image[*at + 1 + i] = static_cast<char>((magnitude >> (8 * (bytes - 1 - i))) & 0xFF);
    return std::nullopt;
}

std::string EntryName(const SetupState& setup, std::uint8_t literal) {
    return TrimRight(LiteralSlot(setup, literal), ".: ");
}

std::string OptionText(const SetupState& setup, std::size_t slot) {
    return std::string(
        platform::TrimBlanks(Slot(setup.optionTexts, slot, setup.header.optionLength, setup.header.optionCount)));
}

std::vector<std::string> OptionTexts(const SetupState& setup, const SetupField& field) {
    std::vector<std::string> texts;
    // A slot outside the table still adds an empty string, so a position in the list stays equal
    // to the stored index.
    for (std::size_t i = 0; i < field.optionCount; ++i) texts.push_back(OptionText(setup, field.firstOption + i));
    return texts;
}

std::optional<std::uint8_t> StoredOption(const SetupState& setup, const SetupField& field) {
    const auto at = ImageOffset(setup.image, field.position, 1);
    if (!at) return std::nullopt;
    return static_cast<std::uint8_t>(setup.image[*at]);
}

bool StoreOption(SetupState& setup, const SetupField& field, int choice) {
    const auto at = ImageOffset(setup.image, field.position, 1);
    if (!at || choice < 0 || choice >= field.optionCount) return false;
    // The byte holds the choice relative to firstOption, not the slot in the table. Being below
    // optionCount, it fits one byte.
    setup.image[*at] = static_cast<char>(choice);
    return true;
}

std::string EntryLine(const SetupState& setup, std::size_t entry) {
    const auto field = FieldOf(setup, entry);
    if (!field) return {};
    std::string value;
    if (field->IsOption()) {
        // With firstOption 20 and a stored 3 the text comes from slot 23. An index past the
        // options leaves the value empty.
        if (const auto chosen = StoredOption(setup, *field); chosen && *chosen < field->optionCount)
            value = OptionText(setup, std::size_t{field->firstOption} + *chosen);
    } else {
        value = FormatSetupValue(setup.image, field->position, field->type, field->length);
    }
    return LiteralSlot(setup, field->literal) + "  " + value;
}

}  // namespace tavo::setup
