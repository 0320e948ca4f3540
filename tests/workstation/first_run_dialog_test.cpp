// A first run: the program INI file installed into an empty system folder
// names no language, so start-up shows the settings dialog before any other
// window, and goes on once the user has closed it.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "tests/support/picture.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/frm_parametros.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

namespace tavo::shell {
namespace {

using testing_support::WorkstationEnvironment;

TEST(FirstRunDialogTest, AnEmptyLanguageEntryAsksForTheSettingsBeforeAnyWindow) {
    WorkstationEnvironment env("");
    ASSERT_TRUE(env.Started());
    std::vector<std::string> messages;
    const auto previous = platform::SetMessageHandler([&](const platform::MessageRequest& r) {
        messages.push_back(r.text);
        return platform::MsgAnswer::Ok;
    });
    int beeps = 0;
    const auto previousBeep = platform::SetBeepHandler([&] { ++beeps; });

    bool shown = false;
    bool openAfterSave = false;
    bool otherWindows = false;
    // The dialog is modal: the user acts once it is up.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<FrmParametros*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top != dialog && top->isVisible()) otherWindows = true;
        }
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("Parámetros")) << "a first run keeps the designed texts";
        testing_support::SavePicture(*dialog, "tavo_parametros_firstrun.png");
        dialog->TDirectorioUtilidades->setText("/opt/tavo/PC_TOOLS");
        dialog->OptIdioma[2]->click();
        dialog->BGuardar->click();
        openAfterSave = dialog->isVisible();
        dialog->bCancelar->click();
    });
    WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Planta1", ""); });
    ASSERT_TRUE(core::RunStartup(startup));
    platform::SetBeepHandler(previousBeep);
    platform::SetMessageHandler(previous);

    EXPECT_TRUE(shown);
    EXPECT_FALSE(otherWindows);
    EXPECT_TRUE(openAfterSave);
    const std::string ini = env.Bytes("Tvisual30.INI");
    EXPECT_NE(ini.find("[PATHTSETUPTSENDTCOMP]\r\n/opt/tavo/PC_TOOLS/\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[PATHPROGRAMS]\r\n" + platform::ProgramFolder() + "/Prg/\r\n"), std::string::npos);
    EXPECT_NE(ini.find("[IDIOMA]\r\nTAVOvisualEn.LNG\r\n"), std::string::npos);
    EXPECT_NE(ini.find("MODELO-36-TAVO36\r\n"), std::string::npos) << "the memory maps stay";
    // The tools' folder beside the program holds no common tool language
    // file to replace: three beeps, and the INI file is written all the same.
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(messages, std::vector<std::string>{});

    // The start goes on, in the designed language until the next start.
    MDITAVOvisual& main = *startup.MainWindow();
    EXPECT_TRUE(main.isVisible());
    EXPECT_EQ(main.Item("MSalir")->text(), "&Salir");
    EXPECT_EQ(main.MonitoringWindows().size(), 3u);
}

}  // namespace
}  // namespace tavo::shell
