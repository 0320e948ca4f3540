#pragma once
// A tool's model table is installation data: the first start of a user who
// has none (no "Modelos" in "Settings") copies the shipped table into the
// tool's settings, as an installer would have written it. Values the user
// already has stay as they are, and a table already there is never touched.
// A shipped table that cannot be read is a failure naming it.
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::tools {

platform::Result InstallShippedTable(platform::SettingsStore& settings, const std::string& shippedTablePath);

}  // namespace tavo::tools
