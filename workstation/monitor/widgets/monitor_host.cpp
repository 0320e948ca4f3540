#include "workstation/monitor/widgets/monitor_host.h"

#include "platform/qt_text.h"
#include "workstation/monitor/widgets/frm_dades.h"

namespace tavo::monitor {

FrmDades* FindMonitoringWindow(MonitorHost& host, const std::string& caption) {
    if (caption.empty()) return nullptr;
    // Every reply looks its window up: the caption is turned into a title
    // once, not each window's title into a caption.
    const QString title = platform::ToQt(caption);
    for (FrmDades* window : host.MonitoringWindows()) {
        if (window->windowTitle() == title) return window;
    }
    return nullptr;
}

}  // namespace tavo::monitor
