#pragma once
// Loading and saving window sets: the monitoring windows of the main window
// and the telegram lists follow the set file.
#include <functional>
#include <string>
#include <vector>

namespace tavo::monitor {

class MonitorHost;

// Closes the open monitoring windows, creates those of the named set and
// rebuilds both telegram lists. `peripheral` (as typed, may be empty)
// replaces every window's saved one. Lines that cannot be turned into a
// window (malformed, a peripheral that is not two digits, registers outside
// 0..65535 or more than 255 of them) are skipped and listed in `skipped`.
// Returns whether the set was found. Never shows the windows.
bool LoadWindowSet(MonitorHost& host, const std::string& name, const std::string& peripheral,
                   std::vector<std::string>* skipped = nullptr);

// Asks for another set name; the answer replaces the name as given.
using AskSetName = std::function<std::string(const std::string& prompt)>;

// Saves the open monitoring windows (then `extraLine` when not empty) as the
// named set. A fixed template's name is first exchanged for one the user
// gives. Returns true when the file was written; failures are shown.
bool GravaConfigForms(MonitorHost& host, std::string& name, const std::string& extraLine, const AskSetName& ask);

// Removes the named set from the file; failures are shown.
bool DeleteWindowSet(const std::string& name);

}  // namespace tavo::monitor
