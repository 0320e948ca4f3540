/*
 * Copies a shipped model table into settings that have none, one key at a time. "Modelos" in
 * "Settings" serves as the test on both sides: present in the settings it ends the work, absent
 * from the shipped file it is a failure.
 */
#include "tools/common/installed_table.h"

#include <cerrno>

#include "platform/ini_file.h"

namespace tavo::tools {

platform::Result InstallShippedTable(platform::SettingsStore& settings, const std::string& shippedTablePath) {
    if (settings.HasValue("Settings", "Modelos")) return platform::Result::Ok();
    platform::IniFile shipped(shippedTablePath);
    platform::Result result = shipped.Load();
    if (!result) return result;
    // Load() takes a missing file for an empty one.
    if (!shipped.Find("Settings", "Modelos")) {
        return platform::Result::Fail("No model table in " + shippedTablePath, ENOENT, shippedTablePath);
    }
    for (const std::string& section : shipped.Sections()) {
        for (const std::string& key : shipped.Keys(section)) {
            // A user may have other values without having a table; those win over the shipped
            // ones.
            if (settings.HasValue(section, key)) continue;
            result = settings.SetString(section, key, shipped.GetString(section, key));
            if (!result) return result;
        }
    }
    return platform::Result::Ok();
}

}  // namespace tavo::tools
