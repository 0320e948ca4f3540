#pragma once
// Reads the register names a controller program declares: commented section
// headers such as ";[REG_INTEGERS" followed by lines "name EQU value". The
// label tables are rebuilt from the whole file after every open and save.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/result.h"
#include "workstation/shell/label_tables.h"

namespace tavo::shell {

inline constexpr std::size_t kLabelNameLimit = 8;

// A declaration whose value does not fit a register number.
struct OutOfRangeDeclaration {
    std::size_t line = 0;  // counted from 1
    std::string value;     // as written
};

struct ScanReport {
    // A file that exists but cannot be read; a missing or empty file is no failure.
    platform::Result read;
    // Declarations whose value does not fit a register number; they are left
    // out and the scan goes on.
    std::vector<OutOfRangeDeclaration> outOfRange;
};

// The text without its blanks and tabs, the other characters in order.
std::string TreuTabs(const std::string& cadena);

// Rebuilds `tables` from the program text.
ScanReport ScanDeclarations(const std::string& programText, EtiquetasPRG& tables);

// Rebuilds `tables` from the program file; on a failure to read, the tables
// are left empty.
ScanReport LlegeixEtiquetesPRG(const std::string& path, EtiquetasPRG& tables);

}  // namespace tavo::shell
