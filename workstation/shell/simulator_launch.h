#pragma once
// Starts the controller simulator program beside the workstation on a
// pseudo-terminal and points COM1 at it, for a first look without a
// controller. The simulator ends when the workstation ends.
#include <QProcess>
#include <string>

#include "platform/result.h"

namespace tavo::shell {

// Plays a TAVO36 as peripheral 01 and a TAVO72 as peripheral 02, the
// controllers of the installed window sets, with registers that move by
// themselves so that the windows show a plant at work. On success TAVO_COM1
// names the pseudo-terminal.
platform::Result StartSimulatorOnCom1(QProcess& process, const std::string& programFolder);

}  // namespace tavo::shell
