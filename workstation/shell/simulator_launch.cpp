#include "workstation/shell/simulator_launch.h"

#include <cstdlib>

#include "platform/folders.h"

namespace tavo::shell {

platform::Result StartSimulatorOnCom1(QProcess& process, const std::string& programFolder) {
    const std::string program = platform::JoinPath(programFolder, "tavosim");
    process.setProgram(QString::fromStdString(program));
    process.setArguments({"--controller", "1:36", "--controller", "2:72", "--demo", "--log", "none"});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start();
    // The simulator prints its device path on its first line and then runs
    // until its standard input closes, that is, until this program ends.
    if (!process.waitForStarted(5000) || !process.waitForReadyRead(5000) || !process.canReadLine()) {
        return platform::Result::Fail("The controller simulator could not be started: " + program, 0, program);
    }
    const std::string path = process.readLine().trimmed().toStdString();
    if (path.empty()) return platform::Result::Fail("The controller simulator gave no device path", 0, program);
    setenv("TAVO_COM1", path.c_str(), 1);
    return platform::Result::Ok();
}

}  // namespace tavo::shell
