#pragma once
// What a model definition file tells the compiler: program and text sizes,
// the object header, data-file support and limits, the interrupt area and
// the instruction table of 100 slots.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tavo::compiler {

// Slots with fixed roles in code generation.
constexpr int kSlotInterruptReturn = 91;
constexpr int kSlotNoEndAfter1 = 92;
constexpr int kSlotNoEndAfter2 = 96;
constexpr int kSlotEnd = 98;
constexpr int kInstructionSlots = 100;

// Addresses are written as four hex digits, so no area reaches beyond them.
constexpr std::int32_t kMaxProgramLines = 0x10000;
constexpr std::int32_t kMaxTextLength = 0xFFFF;

enum class OperandKind : std::int32_t { Float = 3, Address = 4 };

struct InstructionEntry {
    std::string mnemonic = "NOP";
    std::int32_t operandCount = 0;
    std::int32_t operandKind = 0;  // 3 float, 4 program address, else integer
    std::int32_t min1 = 0;
    std::int32_t max1 = 0;
    std::int32_t min2 = 0;
    std::int32_t max2 = 0;
};

// Field types of data files, in type-index order R I F S D T.
constexpr int kDataFieldTypes = 6;

struct ModelDefinition {
    std::string updateText;               // ACTUALIZACION
    std::int32_t programLines = 0;        // LINEAS PROGRAMA
    std::int32_t textLines = 0;           // LINEAS TEXTO
    std::int32_t textLength = 0;          // LONGITUD TEXTOS
    std::string objectHeader;             // IDENTIFICADOR
    int dataFileSupport = 0;              // FICHEROS: 0 none, 1 64 KB, 2 128 KB
    std::array<std::int32_t, kDataFieldTypes> fieldLimits{};  // FICHERO RELES ... HORA
    bool interruptAllowed = false;        // RUTINA DE INTERRUPCIÓN
    std::int32_t interruptStart = 0;      // INTERRUPCIÓN INICIO
    std::int32_t interruptEnd = 0;        // INTERRUPCIÓN FINAL
    std::array<InstructionEntry, kInstructionSlots> instructions{};
};

// Reads the file's text into `model` (which keeps its values for whatever
// the file does not give). Lines that say nothing are ignored; a row or
// value that would put the table or the addresses out of shape is refused,
// with the line number in the result's errorNumber.
platform::Result ParseModelDefinition(std::string_view text, ModelDefinition& model);

}  // namespace tavo::compiler
