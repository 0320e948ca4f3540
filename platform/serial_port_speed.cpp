// Only the kernel's own terminal definitions here: <termios.h> must not meet them.
#include "platform/serial_port_speed.h"

#include <asm/ioctls.h>
#include <asm/termbits.h>
#include <cerrno>

extern "C" int ioctl(int fd, unsigned long request, ...);

namespace tavo::platform {

int SetArbitrarySpeed(int fd, std::uint32_t baud) {
    struct termios2 tio {};
    // Starting from the terminal's present state keeps everything but the speed as it was.
    if (ioctl(fd, TCGETS2, &tio) != 0) return errno;
    // Both speed fields, output and the input one shifted by IBSHIFT, are emptied first; BOTHER
    // then makes the kernel take c_ispeed and c_ospeed as plain numbers.
    tio.c_cflag &= ~static_cast<tcflag_t>(CBAUD | (CBAUD << IBSHIFT));
    tio.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    tio.c_ispeed = baud;
    tio.c_ospeed = baud;
    if (ioctl(fd, TCSETS2, &tio) != 0) return errno;
    return 0;
}

std::uint32_t CurrentSpeed(int fd) {
    struct termios2 tio {};
    if (ioctl(fd, TCGETS2, &tio) != 0) return 0;
    return tio.c_ospeed;
}

}  // namespace tavo::platform
