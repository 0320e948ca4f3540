/*
 * Builds the fixed set of simulated controller models and answers lookups in it. Each model's
 * banks start from one table of register types with a column per model, then gain unlisted banks
 * for error relays, LEDs and expansion slots. The set is built on first use and handed out by
 * reference or pointer. The memory-map text is written from those same banks, so a change to the
 * table shows up in both.
 */
#include "testing/simulator/controller_model.h"

#include <algorithm>

namespace tavo::simulator {
namespace {

// The register types of both models side by side: the commands are shared,
// the registers each model has differ.
struct TypeRow {
    const char* name;
    const char* read;
    const char* write;
    ValueKind kind;
    bool erasable;      // inputs are the plant's, not the controller's to clear
    int first[2];       // TAVO36, TAVO72
    int count[2];
};

// Register numbers repeat between commands: 300 is a digital input under "16" and a counter under
// "17". Within one command a model's ranges must not overlap, error relays, LEDs and slot
// registers included, or one number would name two registers.
constexpr TypeRow kTypes[] = {
    {"REG_RELAYS", "16", "96", ValueKind::Bit, true, {0, 0}, {128, 256}},
    {"IN_DIGITAL", "16", "/", ValueKind::Bit, false, {300, 300}, {32, 64}},
    {"OUT_DIGITAL", "16", "96", ValueKind::Bit, true, {400, 400}, {32, 64}},
    {"REG_INTEGERS", "17", "97", ValueKind::Word, true, {0, 100}, {128, 256}},
    {"TIM", "17", "97", ValueKind::Word, true, {200, 400}, {64, 128}},
    {"CNT", "17", "97", ValueKind::Word, true, {300, 600}, {64, 128}},
    {"REG_EEPROMI", "17", "97", ValueKind::Word, true, {400, 800}, {64, 128}},
    {"IN_AD", "17", "/", ValueKind::Word, false, {500, 950}, {8, 16}},
    {"REG_FLOATS", "1B", "9B", ValueKind::Float, true, {0, 0}, {64, 128}},
    {"REG_EEPROMF", "1B", "9B", ValueKind::Float, true, {100, 200}, {32, 64}},
};

// The column must be 0 (TAVO36) or 1 (TAVO72), because it indexes the two-element first and count
// arrays of each row.
std::vector<RegisterBank> ListedBanks(int column) {
    std::vector<RegisterBank> banks;
    for (const TypeRow& t : kTypes)
        banks.push_back({t.name, t.read, t.write, t.first[column], t.count[column], t.kind, true, t.erasable});
    return banks;
}

// The "/" makes the bank read-only; the two false flags keep it out of the memory map and mark it
// as not erasable.
RegisterBank Internal(std::string name, std::string read, int first, int count, ValueKind kind) {
    return {std::move(name), std::move(read), "/", first, count, kind, false, false};
}

std::vector<ControllerModel> BuildModels() {
    // Fields in declaration order: code, name, database word, banks, error
    // relays (command, first, mask), display (lines, width), expansion slots
    // (first, count), cards, LEDs (first, count), keys (first, count), vector
    // digits. The large model addresses more than 64 KB, so its vectors are wider.
    const ControllerModel small {"36", "TAVO36", "SI", ListedBanks(0), "16", 200, "BDOLAS", 2, 16, 132, 1,
                                 {{"E8S8", 3, 8, 8, "16", "96"}}, 500, 16, 600, 8, 4};
    // The error relay letters run in the opposite order to the small model's: 'B' is register 200
    // there, but 280 + 5 = 285 here.
    const ControllerModel large {"72", "TAVO72", "EXT", ListedBanks(1), "16", 280, "SALODB", 0, 0, 31, 5,
                                 {{"E8S8", 3, 8, 8, "16", "96"}, {"AN4", 5, 4, 4, "17", "97"}}, 500, 24, 600, 12, 6};
    std::vector<ControllerModel> models {small, large};
    for (ControllerModel& m : models) {
        // The mask's length sets the size of the bank, so its six letters give the small model
        // registers 200 to 205.
        m.banks.push_back(Internal("ERROR_RELAYS", m.errorRelayCommand, m.errorRelayFirst,
                                   static_cast<int>(m.errorRelayMask.size()), ValueKind::Bit));
        m.banks.push_back(Internal("LEDS", "16", m.ledFirst, m.ledCount, ValueKind::Bit));
        m.banks.push_back(Internal("EXPANSION_SLOTS", "17", m.expansionFirst, m.expansionSlots, ValueKind::Word));
    }
    return models;
}

}  // namespace

int ValueDigits(ValueKind kind) {
    switch (kind) {
        case ValueKind::Bit: return 2;
        case ValueKind::Word: return 4;
        case ValueKind::Float: return 8;
    }
    return 4;
}

int DataAddressDigits(const ControllerModel& model) { return model.databaseWord == "SI" ? 4 : 8; }

// Slots 0 to 4 start at 1000, 1100 and so on up to 1400; a higher slot also gets 1400.
int CardRegisterFirst(int slot) { return 1000 + 100 * std::min(slot, 4); }

const std::vector<ControllerModel>& Models() {
    // Built once and never changed afterwards, so pointers from FindModel stay valid while the
    // program runs.
    static const std::vector<ControllerModel> models = BuildModels();
    return models;
}

const ControllerModel* FindModel(std::string_view codeOrName) {
    for (const ControllerModel& m : Models())
        if (m.code == codeOrName || m.name == codeOrName) return &m;
    return nullptr;
}

std::vector<std::string> MemoryMapBlock(const ControllerModel& model) {
    std::vector<std::string> lines;
    lines.push_back("MODELO-" + model.code + "-" + model.name);
    lines.push_back("BASEDEDATOS-" + model.databaseWord);
    for (const RegisterBank& b : model.banks) {
        if (!b.listed) continue;
        // The last number is inclusive: the integers of TAVO72 start at 100 and count 256, which
        // gives "REG_INTEGERS-17-97-100-355".
        lines.push_back(b.name + "-" + b.readCommand + "-" + b.writeCommand + "-" + std::to_string(b.first) + "-" +
                        std::to_string(b.first + b.count - 1));
    }
    lines.push_back("RELESERROR-" + model.errorRelayCommand + "-/-" + std::to_string(model.errorRelayFirst) + "-" +
                    model.errorRelayMask);
    for (const ExpansionCard& c : model.cards) {
        // The question marks stand where other lines carry their first and last register, since a
        // card's registers depend on its slot.
        lines.push_back("AMPLIACION-" + c.readCommand + "-" + c.writeCommand + "-?-?-" + c.name + "-" +
                        std::to_string(c.code) + "-" + std::to_string(c.inputs) + "-" + std::to_string(c.outputs));
    }
    if (model.displayLines > 0) lines.push_back("DISPLAY-18");
    return lines;
}

}  // namespace tavo::simulator
