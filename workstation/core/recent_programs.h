#pragma once
// The four most recently opened or saved program files, kept in the
// workstation's settings ("General", "PRG1" the most recent to "PRG4").
#include <array>
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::core {

using RecentProgramList = std::array<std::string, 4>;

// With a non-empty path that is not already "PRG1": the path moves to the
// top, an older equal entry disappears and the fourth drops out. Then (and
// with an empty path only) returns the stored list, empty texts where fewer
// are known; the main window shows one menu item per non-empty text.
// `saved` reports a settings file that could not be written.
RecentProgramList RecentPrograms(platform::SettingsStore& settings, const std::string& path,
                                 platform::Result* saved = nullptr);

}  // namespace tavo::core
