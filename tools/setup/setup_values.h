#pragma once
// The fields of a setup image as the description records lay them out, and
// their values as the user reads and types them. Every index and position
// a description record holds is checked against the image and the text
// tables before it is used: a record that points outside them reads as an
// empty field and refuses to store anything.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/setup/setup_state.h"

namespace tavo::setup {

// Value types of a value field.
inline constexpr std::uint8_t kTypeText = 0;
inline constexpr std::uint8_t kTypeNumber1 = 1;
inline constexpr std::uint8_t kTypeNumber2 = 2;
inline constexpr std::uint8_t kTypeNumber4 = 3;

// The sign bit of a number's format byte; its low four bits are the decimals.
inline constexpr std::uint8_t kSignBit = 0x10;

struct SetupField {
    std::uint8_t literal = 0;
    std::uint8_t firstOption = 0;
    std::uint8_t optionCount = 0;  // 0: a value field
    std::uint8_t type = 0;
    std::uint8_t length = 0;
    std::uint16_t position = 0;  // counted from the start of the setup file
    bool IsOption() const { return optionCount > 0; }
};

// The description record of `entry`; none when the entry or its record lies
// outside the descriptions.
std::optional<SetupField> FieldOf(const SetupState& setup, std::size_t entry);

// The value as text: the text of a text field, a number with its decimals
// and sign. Empty for an unknown type or a value outside the image.
std::string FormatSetupValue(const std::string& image, std::uint16_t position, std::uint8_t type,
                             std::uint8_t length);

// Why a typed value was refused: the language key of its message and, for
// a text too long, the field's length to put in it.
struct ValueRefusal {
    std::string key;
    int length = 0;
};

// Checks `text` against the field and stores it into `image` when it is
// accepted; a refused text leaves the image as it was.
std::optional<ValueRefusal> ParseSetupValue(const std::string& text, std::string& image, std::uint16_t position,
                                            std::uint8_t type, std::uint8_t length);

// The field's name: its literal slot up to the first zero byte, without the
// trailing blanks, "." and ":" characters. Empty for a slot outside the texts.
std::string EntryName(const SetupState& setup, std::uint8_t literal);

// An option slot trimmed of blanks at both ends; empty outside the texts.
std::string OptionText(const SetupState& setup, std::size_t slot);

// The choices of an option field, in order.
std::vector<std::string> OptionTexts(const SetupState& setup, const SetupField& field);

// The index an option field holds; none when it lies outside the image.
std::optional<std::uint8_t> StoredOption(const SetupState& setup, const SetupField& field);

// Stores a choice; false when the field lies outside the image or the choice
// outside its options.
bool StoreOption(SetupState& setup, const SetupField& field, int choice);

// The entry as one printed line: its literal text, two blanks, its value
// (the chosen option's text, or the formatted value).
std::string EntryLine(const SetupState& setup, std::size_t entry);

// Tabs of ten fields: one tab when there are no entries.
inline int EditTabCount(std::size_t entryCount) {
    return entryCount == 0 ? 1 : static_cast<int>((entryCount - 1) / 10 + 1);
}

}  // namespace tavo::setup
