// Renders the workstation as a technician sees it after loading a window
// set: the main window with two monitoring windows and the link window,
// live values from the simulator, offscreen into a PNG file.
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
    testing_support::WorkstationEnvironment env;
    if (!env.Started()) return 1;
    env.Write("TvisualDef.INI",
              "[Planta]\r\n"
              "36|P01|T0|L0|H4800|W3900|REG_RELAYS-0-23|S|Reles P01|PRG-/|E2P-N|/|N\r\n"
              "72|P02|T0|L3960|H4800|W3900|REG_INTEGERS-100-123|S|Enteros P02|PRG-/|E2P-N|/|N\r\n"
              "\r\n");
    env.Sim().WithController(1, [](simulator::Controller& c) {
        for (int r : {1, 2, 5, 8, 13}) c.Set("REG_RELAYS", r, 0xFF);
    });
    env.Sim().WithController(2, [](simulator::Controller& c) {
        for (int r = 100; r < 124; ++r) c.Set("REG_INTEGERS", r, static_cast<std::uint32_t>((r - 100) * 37 % 1000));
        c.Set("REG_INTEGERS", 103, 0xFFF6);
    });

    shell::WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta", ""); });
    if (!core::RunStartup(startup)) return 1;
    shell::MDITAVOvisual& main = *startup.MainWindow();
    main.resize(1180, 760);
    if (auto* link = qobject_cast<QMdiSubWindow*>(startup.LinkWindow()->parentWidget())) {
        link->setGeometry(530, 0, 640, 520);
    }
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
        dialog.findChild<QWidget*>("TNom")->setProperty("text", "Planta");
        if (!dialog.grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
        std::printf("%s\n", argv[2]);
    }
    return 0;
}
