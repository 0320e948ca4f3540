/*
 * Loads the controller models from the settings into a vector and finds one by alias or by name. A
 * model's index in the vector is also the number in its section name, and both searches return
 * that index. For a user without a table, InstallModelTable has to run before LoadModelTable, or
 * the list is empty.
 */
#include "tools/compiler/model_table.h"

#include <cstdio>

#include "tools/common/installed_table.h"
#include "tools/compiler/ansi_text.h"

namespace tavo::compiler {

platform::Result InstallModelTable(platform::SettingsStore& settings, const std::string& shippedTablePath) {
    return tools::InstallShippedTable(settings, shippedTablePath);
}

std::vector<ModelEntry> LoadModelTable(const platform::SettingsStore& settings) {
    const long stored = settings.GetInt("Settings", "Modelos", 0);
    // Only the low 8 bits count: 257 loads one model, 256 none and -1 loads 255. The highest
    // section, "Modelo254", therefore fits the 16-byte buffer.
    const int count = static_cast<int>(static_cast<unsigned long>(stored) & 0xFF);
    std::vector<ModelEntry> models;
    models.reserve(count);
    for (int i = 0; i < count; ++i) {
        char section[16];
        std::snprintf(section, sizeof section, "Modelo%02i", i);
        ModelEntry model;
        for (std::size_t a = 0; a < model.aliases.size(); ++a) {
            model.aliases[a] = settings.GetString(section, "Alias_" + std::to_string(a));
        }
        model.definitionFileName = settings.GetString(section, "NombreFichero", section);
        model.name = settings.GetString(section, "Nombre", section);
        models.push_back(std::move(model));
    }
    return models;
}

int FindModelByAlias(const std::vector<ModelEntry>& models, std::string_view operand) {
    const std::string wanted = ToUpperAnsi(operand);
    int found = -1;
    for (std::size_t m = 0; m < models.size(); ++m) {
        for (const std::string& alias : models[m].aliases) {
            // Only the operand was put in upper case, so an alias must be stored in capitals to
            // match. Skipping empty aliases keeps an empty operand from matching an unused one.
            if (!alias.empty() && alias == wanted) found = static_cast<int>(m);
        }
    }
    return found;
}

int FindModelByName(const std::vector<ModelEntry>& models, std::string_view typed) {
    // Blanks are trimmed from the typed text only; those in a stored name take part in the
    // comparison.
    const std::string wanted = ToUpperAnsi(TrimBlanks(typed));
    int found = -1;
    for (std::size_t m = 0; m < models.size(); ++m) {
        if (ToUpperAnsi(models[m].name) == wanted) found = static_cast<int>(m);
    }
    return found;
}

}  // namespace tavo::compiler
