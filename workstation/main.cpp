// TAVOvisual, the workstation. Wiring only: the parts live in the
// workstation's libraries.
#include <QApplication>
#include <QProcess>
#include <cstring>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/widgets/qt_message_boxes.h"
#include "platform/widgets/qt_translations.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/startup_sequence.h"
#include "workstation/shell/installation_data.h"
#include "workstation/shell/simulator_launch.h"
#include "workstation/shell/widgets/workstation_startup.h"

// Sets up the settings name, message boxes and translations first, because the later steps may
// already have to show a failure. A simulator that doesn't start or an installation that fails is
// reported, and startup still goes on. When RunStartup returns false the event loop is never
// entered and the exit code stays 0.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tavo::platform::SetSettingsProgram("Tvisual30");
    tavo::platform::InstallQtMessageBoxes();
    // The boxes before the language is known speak the designed Spanish.
    tavo::platform::InstallQtTranslations({});
    const std::string programFolder = tavo::platform::ProgramFolder();

    QProcess simulator;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--simulator") != 0) continue;
        const tavo::platform::Result started = tavo::shell::StartSimulatorOnCom1(simulator, programFolder);
        if (!started) tavo::platform::ShowMessage(started.key, "TAVOvisual", tavo::platform::MsgButtons::Ok,
                                                  tavo::platform::MsgIcon::Exclamation);
    }

    const tavo::platform::Result installed = tavo::shell::InstallMissingData(
        programFolder, tavo::platform::SystemFolder(), tavo::shell::SystemDataFiles());
    if (!installed) {
        tavo::platform::ShowMessage(
            tavo::core::FileFailureText(installed, tavo::core::MessageLabels::Shared()), "TAVOvisual");
    }

    int result = 0;
    {
        // The inner block destroys the workstation before the simulator is told to end, while the
        // QApplication still exists.
        tavo::shell::WorkstationStartup workstation;
        if (tavo::core::RunStartup(workstation)) result = app.exec();
    }
    // Closing the write channel gives the simulator end of input on its standard input. The wait
    // is limited to 2000 ms, so a simulator that keeps running can't hold up the exit for longer.
    simulator.closeWriteChannel();
    simulator.waitForFinished(2000);
    return result;
}
