/*
 * Runs the start-up steps in a fixed order, leaving out the last two when no window set was
 * loaded, and stores version and folder.
 */
#include "workstation/core/startup_sequence.h"

namespace tavo::core {

bool RunStartup(StartupSteps& steps) {
    steps.RecordVersion();
    steps.ReadProgramIni();
    const bool loaded = steps.ChooseWindowSet();
    steps.ShowMonitoringWindows();
    if (!loaded) return false;
    steps.ShowLinkWindow();
    steps.CreateErrorRelayWindow();
    return true;
}

platform::Result RecordVersion(platform::SettingsStore& settings, const std::string& programFolder) {
    platform::Result result = settings.SetString("General", "Version", kWorkstationVersion);
    // Tried only once Version is stored, so the first failure is the one returned.
    if (result) result = settings.SetString("General", "Cami", programFolder);
    return result;
}

}  // namespace tavo::core
