/*
 * Moves a program path to the top of the stored list and reads the list back from the settings.
 */
#include "workstation/core/recent_programs.h"

#include <vector>

namespace tavo::core {
namespace {

constexpr const char* kSection = "General";

std::string Key(int k) { return "PRG" + std::to_string(k); }

}  // namespace

RecentProgramList RecentPrograms(platform::SettingsStore& settings, const std::string& path, platform::Result* saved) {
    if (!path.empty() && path != settings.GetString(kSection, Key(1))) {
        std::vector<std::string> kept;
        // All four entries are read before the first write, which would overwrite PRG1. From A, B,
        // C, D, opening C keeps A, B, D and stores C, A, B, D.
        for (int k = 1; k <= 4; ++k) {
            std::string stored = settings.GetString(kSection, Key(k));
            if (stored != path) kept.push_back(std::move(stored));
        }
        platform::Result result = settings.SetString(kSection, Key(1), path);
        // The first failed write ends the loop, and its result is the one reported. When nothing
        // had to be written, `saved` is left untouched.
        for (int k = 2; k <= 4 && result; ++k) {
            const auto i = static_cast<std::size_t>(k - 2);
            result = settings.SetString(kSection, Key(k), i < kept.size() ? kept[i] : std::string());
        }
        if (saved) *saved = result;
    }
    RecentProgramList list;
    for (int k = 1; k <= 4; ++k) list[static_cast<std::size_t>(k - 1)] = settings.GetString(kSection, Key(k));
    return list;
}

}  // namespace tavo::core
