#pragma once
// Line speeds that have no B-constant (14400, 28800, 56000 ...) are set
// through the kernel's termios2 interface; its header clashes with
// <termios.h>, so it lives in a file of its own behind this small interface.
#include <cstdint>

namespace tavo::platform {

// Sets input and output speed of the open terminal to any rate. Returns 0 or
// the error number.
int SetArbitrarySpeed(int fd, std::uint32_t baud);

// The output speed the terminal now has, 0 when it cannot be read.
std::uint32_t CurrentSpeed(int fd);

}  // namespace tavo::platform
