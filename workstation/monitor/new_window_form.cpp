/*
 * Holds the logic behind creating a monitoring window, as functions without shared state.
 * TypesOfModel splits the memory map into plain types and card lines; ChooseType takes those card
 * lines and the slot items read from the controller and proposes registers, type and title for the
 * chosen entry. MissingNewWindowFields and NewWindowLine then work on the completed fields, the
 * first naming what is empty and the second producing the line to store.
 */
#include "workstation/monitor/new_window_form.h"

#include "protocol/telegram_checksum.h"
#include "protocol/troc.h"
#include "workstation/monitor/text_case.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

std::string Field(std::string_view line, int n) { return protocol::Troc(line, "-", n); }
std::string Kind(std::string_view line) { return Upper(Trim(Field(line, 1))); }

}  // namespace

std::optional<std::string> ExpansionMapQuery(std::string_view peripheral, std::string_view modelCode) {
    if (!IsPeripheral(peripheral)) return std::nullopt;
    std::string block;
    // Four hexadecimal digits of register, then two of count: "006201" is one register at 98,
    // "001F05" five from 31.
    if (modelCode == "36") block = "008401";
    else if (modelCode == "47" || modelCode == "48") block = "006201";
    else if (modelCode == "72" || modelCode == "83" || modelCode == "84") block = "001F05";
    else return std::nullopt;
    std::string telegram = "/";
    telegram.append(peripheral).append("17").append(block);
    return protocol::AddChecksum16(telegram);
}

ModelTypes TypesOfModel(const std::vector<std::string>& mapLines) {
    ModelTypes model;
    for (const std::string& line : mapLines) {
        if (line.empty() || line == "??") continue;
        const std::string kind = Kind(line);
        // Compared in upper case, but types are stored below as the map writes them.
        if (kind == "MODELO" || Upper(Field(line, 1)).rfind("DISPLAY", 0) == 0) continue;
        if (Upper(Field(line, 1)) == "AMPLIACION") model.cardLines.push_back(line);
        else if (Upper(Field(line, 1)) != "RELESERROR") model.types.push_back(Field(line, 1));
    }
    return model;
}

TypeChoice ChooseType(std::string_view entry, const std::vector<std::string>& mapLines,
                      const std::vector<std::string>& cardLines, const std::vector<std::string>& slotItems) {
    TypeChoice choice;
    const std::string wanted = Upper(entry);
    for (const std::string& line : mapLines) {
        // There is no break, so the last line of the wanted type decides.
        if (Kind(line) != wanted) continue;
        choice.found = true;
        choice.first = Field(line, 4);
        choice.last = std::to_string(LeadingNumber(choice.first) + 10);
        choice.registerType = std::string(entry);
    }
    // A card entry is the card name, a backslash, "n" and the slot index, as two literal
    // characters and not a line break.
    const std::string cardName = protocol::Troc(entry, "\\", 1);
    const std::string slotText = protocol::Troc(entry, "\\n", 2);
    for (const std::string& line : cardLines) {
        // A plain type has no backslash and yields Troc's marker. Without this test the marker
        // could equal the one from a card line that lacks field 6.
        if (cardName == protocol::kTrocNo || Field(line, 6) != cardName) continue;
        const long slot = LeadingNumber(slotText);
        // A slot the controller did not report holds no card.
        if (slot < 0 || static_cast<std::size_t>(slot) >= slotItems.size()) continue;
        const long code = LeadingNumber(protocol::Troc(slotItems[static_cast<std::size_t>(slot)], "-", 2));
        const long inputs = LeadingNumber(Field(line, 8));
        const long outputs = LeadingNumber(Field(line, 9));
        long first = LeadingNumber(Field(line, 4));
        long last = LeadingNumber(Field(line, 5));
        if (Field(line, 4) == "?" && code != 132 && code != 98) {
            // The range follows from the slot: slot 2 with 8 inputs and 4 outputs gives 1200 to
            // 1211. Slots above 4 share the base 1400.
            first = 1000 + 100 * std::min(slot, 4L);
            last = first + inputs + outputs - 1;
        }
        choice.found = true;
        choice.first = std::to_string(first);
        choice.last = std::to_string(last);
        // DecodeRegisterReply reads the inputs part of this text to divide the lines between the
        // two lists.
        choice.cardDescriptor = Field(line, 8) + "-" + Field(line, 9);
        choice.registerType = Field(line, 2) == "16" ? "REG_Relays" : "REG_Integers";
        choice.card = true;
        choice.caption = std::string(entry);
    }
    return choice;
}

// Example: "Pump" with captions "Pump" and "Pump I" gives "Pump II". Each pass makes a longer
// candidate, so the loop ends for any finite list.
std::string UniqueTitle(const std::string& title, const std::vector<std::string>& captions) {
    std::string suffix;
    auto taken = [&](const std::string& candidate) {
        for (const std::string& c : captions) {
            if (c == candidate) return true;
        }
        return false;
    };
    auto candidate = [&] { return suffix.empty() ? title : title + " " + suffix; };
    while (taken(candidate())) suffix += "I";
    return candidate();
}

WindowSetLine NewWindowLine(NewWindowFields f) {
    WindowSetLine line;
    line.modelCode = f.modelCode;
    line.peripheral = f.peripheral;
    line.top = 0, line.left = 0, line.height = 2000, line.width = 2000;
    // Only a smaller last is replaced: 100 and 50 become 100 to 110, while equal values stay a
    // block of one register.
    if (f.last < f.first) f.last = f.first + 10;
    // Must come before polled is set below, which is true whenever refreshByClick is.
    if (Upper(f.registerType).rfind("REG_EEPROM", 0) == 0) f.refreshByClick = true;
    line.registerType = f.registerType;
    line.first = f.first;
    line.last = f.last;
    line.polled = f.refreshByClick || f.polled;
    line.caption = f.caption;
    line.programName = f.programName;
    line.refreshByClick = f.refreshByClick;
    line.cardDescriptor = f.cardDescriptor;
    line.auxVisible = f.card;
    return line;
}

// Only empty texts count as missing; a blank one passes, and the register range is not examined.
std::vector<std::string> MissingNewWindowFields(const NewWindowFields& fields) {
    std::vector<std::string> missing;
    if (fields.caption.empty()) missing.push_back("LblFaTiVe");
    if (fields.peripheral.empty()) missing.push_back("LblDeAsNuPe");
    if (fields.modelCode.empty()) missing.push_back("LblFaltaModelo");
    if (fields.registerType.empty()) missing.push_back("LblFaltaTipoRegistro");
    return missing;
}

}  // namespace tavo::monitor
