#include "workstation/monitor/widgets/monitor_host.h"

#include "workstation/monitor/widgets/frm_dades.h"

namespace tavo::monitor {

FrmDades* FindMonitoringWindow(MonitorHost& host, const std::string& caption) {
    if (caption.empty()) return nullptr;
    for (FrmDades* window : host.MonitoringWindows()) {
        if (window->Caption() == caption) return window;
    }
    return nullptr;
}

}  // namespace tavo::monitor
