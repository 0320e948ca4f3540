// Renders the workstation as a technician sees it on a first start with the
// simulator, at the main window's default size: the three windows of
// "Planta1" and the link window, the demo's moving values, offscreen into a
// PNG file.
// Usage: tavo_workstation_screenshot OUTPUT.png [SETS.png]
// The second picture, when asked for, is the window-set dialog as the
// "Plantilla" command opens it.
#include <QApplication>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "platform/message_box.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/frm_grava_config_forms.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    using namespace tavo;
    platform::SetMessageHandler([](const platform::MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
        return platform::MsgAnswer::Ok;
    });
    const char* language = std::getenv("TAVO_SCREENSHOT_LANGUAGE");
    testing_support::WorkstationEnvironment env(language ? language : "TAVOvisualSp.LNG", true);
    if (!env.Started()) return 1;

    shell::WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    if (!core::RunStartup(startup)) return 1;
    shell::MDITAVOvisual& main = *startup.MainWindow();
    main.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(main.MonitoringWindows().front()->parentWidget()));
    testing_support::WaitUntil([&] {
        for (monitor::FrmDades* w : main.MonitoringWindows()) {
            if (w->findChild<QWidget*>("LRegistres")->property("count").toInt() == 0) return false;
        }
        return false;  // let a few cycles run so the traces fill
    }, 1500);
    const QPixmap picture = main.grab();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) return 1;
    std::printf("%s\n", argv[1]);
    if (argc > 2) {
        monitor::FrmGravaConfigForms dialog(main, false, &main);
        dialog.findChild<QWidget*>("TNom")->setProperty("text", "Planta1");
        if (!dialog.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
        std::printf("%s\n", argv[2]);
    }
    return 0;
}
