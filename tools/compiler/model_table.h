#pragma once
// The controller models the compiler knows, from its own settings: section
// "Settings" value "Modelos", then one section "Modelo%02i" per model.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/settings_store.h"

namespace tavo::compiler {

struct ModelEntry {
    std::array<std::string, 5> aliases;  // Alias_0 .. Alias_4, empty when absent
    std::string name;                     // Nombre, default the section name
    std::string definitionFileName;       // NombreFichero, default the section name
};

// The table is installation data: the first start of a user who has none
// (no "Modelos" in "Settings") copies the shipped table into the compiler's
// settings, as an installer would have written it. Values the user already
// has stay as they are, and a table already there is never touched. A
// shipped table that cannot be read is a failure naming it; the compile then
// reports the missing table as it always does.
platform::Result InstallModelTable(platform::SettingsStore& settings, const std::string& shippedTablePath);

// Every model of the table in settings order; empty when "Modelos" is
// absent or its low 8 bits are 0.
std::vector<ModelEntry> LoadModelTable(const platform::SettingsStore& settings);

// Index of the model a TAVO directive's operand names: the operand in upper
// case equals an alias exactly; the last match in table and alias order
// wins. -1 when none matches.
int FindModelByAlias(const std::vector<ModelEntry>& models, std::string_view operand);

// Index of the model whose name equals the typed text, both compared in
// upper case, blanks at both ends of the typed text ignored; the last equal
// model wins. -1 when none.
int FindModelByName(const std::vector<ModelEntry>& models, std::string_view typed);

}  // namespace tavo::compiler
