#pragma once
// Reading one reply through the real serial port, as every serial test and
// benchmark does: bytes until the frame's end character or the time-out.
#include <chrono>
#include <string>

#include "platform/result.h"
#include "platform/serial_port.h"

namespace tavo::simulator {

// Appends to out until a byte equal to end arrived or timeout passed. A
// time-out is success with what arrived so far; a failing port is a failure.
platform::Result ReadUntil(platform::SerialPort& port, std::string& out, char end, std::chrono::milliseconds timeout);

// Writes the request and reads the reply up to end.
platform::Result Transact(platform::SerialPort& port, const std::string& request, std::string& reply, char end = ';',
                          std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

}  // namespace tavo::simulator
