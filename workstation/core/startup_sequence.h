#pragma once
// The workstation's start: record the version, read the program INI file,
// let the user choose a window set, then show the windows and start the
// link. Each step is a call on StartupSteps, so the order and the early end
// are testable without the windows behind them.
#include <string>

#include "platform/result.h"
#include "platform/settings_store.h"

namespace tavo::core {

// Flags that coordinate start-up, tool runs and closing; all on the
// user-interface thread.
struct WorkstationFlags {
    bool StartCancelled = false;  // start-up left without a window set
    bool ToolRunning = false;     // a started tool has not reported yet
    bool Closing = false;         // the main window allowed the close
};

// The version the workstation records at every start.
inline constexpr const char* kWorkstationVersion = "3.0.1";

class StartupSteps {
public:
    virtual ~StartupSteps() = default;
    // "Version" and "Cami" into the settings; a failure is shown, not fatal.
    virtual void RecordVersion() = 0;
    virtual void ReadProgramIni() = 0;
    // The window-set dialog, modal; true when a set was loaded.
    virtual bool ChooseWindowSet() = 0;
    virtual void ShowMonitoringWindows() = 0;
    virtual void ShowLinkWindow() = 0;
    // Creates the error-relay window and hides it again.
    virtual void CreateErrorRelayWindow() = 0;
};

// Runs the start. Returns false when the user left the window-set dialog
// without loading a set: the program then ends without showing any other
// window.
bool RunStartup(StartupSteps& steps);

// Writes "Version" and "Cami" into section "General".
platform::Result RecordVersion(platform::SettingsStore& settings, const std::string& programFolder);

}  // namespace tavo::core
