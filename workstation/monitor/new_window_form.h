#pragma once
// The new-window dialog's rules: the expansion-map query of a model, the
// register types a model offers, what a type or card choice fills in, the
// unique title and the set line of the new window.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "workstation/monitor/window_set_line.h"

namespace tavo::monitor {

// "/" + peripheral + "17" + the model class's first slot register and slot
// count, with checksum. Nothing for a peripheral that is not two digits or a
// model without an expansion map (its answer would mean nothing).
std::optional<std::string> ExpansionMapQuery(std::string_view peripheral, std::string_view modelCode);

// The register types of a model's memory map, as the type list shows them,
// and its "AMPLIACION" lines.
struct ModelTypes {
    std::vector<std::string> types;
    std::vector<std::string> cardLines;
};
ModelTypes TypesOfModel(const std::vector<std::string>& mapLines);

// What a choice in the type list fills in.
struct TypeChoice {
    bool found = false;          // a type of the map or a card in a slot
    std::string first, last;     // the register boxes
    std::string registerType;    // TTipusRegistre
    std::string cardDescriptor;  // inputs "-" outputs; empty for a plain type
    bool card = false;           // TRegistresAux "S"
    std::string caption;         // the title a card entry suggests
};
TypeChoice ChooseType(std::string_view entry, const std::vector<std::string>& mapLines,
                      const std::vector<std::string>& cardLines, const std::vector<std::string>& slotItems);

// The title followed by " I", " II", ... until no caption equals it.
std::string UniqueTitle(const std::string& title, const std::vector<std::string>& captions);

// The dialog's fields for one new window.
struct NewWindowFields {
    std::string modelCode, peripheral, registerType;
    long first = 0, last = 0;
    bool polled = true, refreshByClick = false;
    std::string caption, programName, cardDescriptor;
    bool card = false;
};
// Last below first becomes first + 10; EEPROM types are read on request.
WindowSetLine NewWindowLine(NewWindowFields fields);

// The message labels of what the window still lacks, in the dialog's order:
// title, peripheral, model, register type. A line without the last three
// would be refused by every later load of the set.
std::vector<std::string> MissingNewWindowFields(const NewWindowFields& fields);

}  // namespace tavo::monitor
