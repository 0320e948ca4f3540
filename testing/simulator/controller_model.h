#pragma once
// What the simulator knows of each controller model: its code and name, the
// register types of its memory map with their read and write commands and
// the registers they cover, the error relays, the display, the expansion
// slots and cards, and the width of data-file addresses. This is the one
// place that knowledge lives; the memory-map block a program INI file needs
// for the same model is written from it (MemoryMapBlock).
#include <string>
#include <string_view>
#include <vector>

namespace tavo::simulator {

// How a register's value travels: 2, 4 or 8 hexadecimal digits.
enum class ValueKind { Bit, Word, Float };

int ValueDigits(ValueKind kind);

// A run of registers read with one command. Register types of the memory
// map are listed; banks the controller has for other uses (front-panel
// LEDs, expansion slot registers, card registers) are not.
struct RegisterBank {
    std::string name;          // REG_RELAYS, TIM, ... or an internal name
    std::string readCommand;   // 2 hex digits
    std::string writeCommand;  // 2 hex digits, "/" when read-only
    int first = 0;
    int count = 0;
    ValueKind kind = ValueKind::Word;
    bool listed = true;        // a line of the memory map
    bool erasable = true;      // cleared by the RAM/EEPROM erase command
};

struct ExpansionCard {
    std::string name;
    int code = 0;
    int inputs = 0;
    int outputs = 0;
    std::string readCommand;
    std::string writeCommand;
};

struct ControllerModel {
    std::string code;        // two decimal digits, as the identity reply carries it
    std::string name;        // field 3 of the "MODELO" line
    std::string databaseWord;  // "SI" (4-digit data addresses) or "EXT" (8 digits)
    std::vector<RegisterBank> banks;
    std::string errorRelayCommand;  // bit read of the error relays
    int errorRelayFirst = 0;
    std::string errorRelayMask;     // one letter of "BDOLAS" per relay, in register order
    int displayLines = 0;           // text lines read with "18"; 0: no display
    int displayWidth = 0;
    int expansionFirst = 0;         // word registers holding the card code of each slot
    int expansionSlots = 0;
    std::vector<ExpansionCard> cards;
    int ledFirst = 0;               // front-panel LEDs (bit registers)
    int ledCount = 0;
    int keyFirst = 0;               // front-panel keys (forced with "9C")
    int keyCount = 0;
    int vectorDigits = 4;           // digits per vector of the vector table ("RT0".."RT2"): 4 or 6
};

// Data-file addresses: 4 hexadecimal digits for "SI", 8 otherwise.
int DataAddressDigits(const ControllerModel& model);

// First register of the card in a slot, as the workstation derives it.
int CardRegisterFirst(int slot);

const std::vector<ControllerModel>& Models();
// By code or by name; nullptr when unknown.
const ControllerModel* FindModel(std::string_view codeOrName);

// The model's block of the "[MAPESDEMEMORIA]" section, one text per line.
std::vector<std::string> MemoryMapBlock(const ControllerModel& model);

}  // namespace tavo::simulator
