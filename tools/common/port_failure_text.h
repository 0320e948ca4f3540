#pragma once
// A tool's port that does not open, told in the tool's language: the link's
// "ControlRS.NoPort." text, then why (by the platform's reason, naming the
// device), then which device the COM number stands for and where that is
// set, so the technician knows what to change.
#include <string>

#include "platform/result.h"
#include "platform/serial_port.h"

namespace tavo::tools {

std::string PortFailureText(int comNumber, const platform::SerialPortAssignment& assigned,
                            const platform::Result& failure);

}  // namespace tavo::tools
