#pragma once
// What monitoring windows use of the main window: its current-controller
// signal fields and status panels, the editor's program name, and the
// telegram lists and memory maps behind it.
#include <QObject>
#include <string>

#include <vector>

#include "workstation/monitor/monitor_layout.h"
#include "workstation/monitor/register_reply.h"
#include "workstation/monitor/window_telegrams.h"

namespace tavo::monitor {

class FrmDades;

class MonitorHost {
public:
    virtual ~MonitorHost() = default;
    virtual WindowTelegrams& Telegrams() = 0;
    virtual MemoryMaps& Maps() = 0;
    // Makes the window's controller the current one: TPeriferic, TModelTavo
    // and the panels "Periferico", "Estado" and "FechaHora".
    virtual void SetCurrentController(const std::string& peripheral, const std::string& modelName) = 0;
    // The program loaded in the editor (the main window's TNomPRG).
    virtual std::string EditorProgramName() const = 0;
    // ChkSoloEtiquetas checked.
    virtual bool LabelsOnly() const = 0;
    // The labels of the editor's declaration scan; empty when there are none.
    virtual LabelLookup ProgramLabels() = 0;
    // Applies the language file to a window when a language is set.
    virtual void ApplyLanguage(QObject& window) = 0;
    // The error-relay mask of the current controller's model.
    virtual void SetErrorRelayMask(const std::string& mask) = 0;
    // A message text by its label name (MessageLabels), translated.
    virtual std::string MessageText(const std::string& label) = 0;

    // The monitoring windows, in the order they were created.
    virtual std::vector<FrmDades*> MonitoringWindows() = 0;
    // A new monitoring window, a child of the main window, not shown yet;
    // position and size in twips.
    virtual FrmDades* NewMonitoringWindow(const Box& geometry) = 0;
    // Position and size of a monitoring window, in twips.
    virtual Box WindowGeometry(FrmDades& window) = 0;
    virtual void ShowMonitoringWindows() = 0;
    // TNomConfigForms.
    virtual void SetWindowSetName(const std::string& name) = 0;
    virtual std::string WindowSetName() = 0;
};

// The first open monitoring window with this caption; none for an empty
// caption. Replies and link errors find their window this way.
FrmDades* FindMonitoringWindow(MonitorHost& host, const std::string& caption);

}  // namespace tavo::monitor
