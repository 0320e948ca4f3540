/*
 * Drives a serial line through a non-blocking descriptor, with poll() supplying the waits and
 * time-outs. OpenDevice takes the lock, keeps the line settings it found and decides whether the
 * device is a pseudo-terminal; Open adds Configure and raises DTR and RTS. Configure,
 * RestoreFoundSettings and SetReadMinimum rewrite the same termios, and readMinimum_ tracks the
 * minimum count across them. Read and Write loop over partial transfers, and pty_ decides which
 * refusals count as success.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/serial_port_speed.h"

namespace tavo::platform {
namespace {

// Unix98 pseudo-terminal slaves (/dev/pts/N) use these majors.
constexpr unsigned kPtySlaveMajorFirst = 136;
constexpr unsigned kPtySlaveMajorLast = 143;

// B0 serves as the mark for "no constant". A rate of 250000 gives B0, so BuildTermios fills in
// B38400 for the time being and Configure then sets 250000 through SetArbitrarySpeed.
speed_t StandardSpeed(std::uint32_t baud) {
    switch (baud) {
        case 50: return B50;
        case 75: return B75;
        case 110: return B110;
        case 134: return B134;
        case 150: return B150;
        case 200: return B200;
        case 300: return B300;
        case 600: return B600;
        case 1200: return B1200;
        case 1800: return B1800;
        case 2400: return B2400;
        case 4800: return B4800;
        case 9600: return B9600;
        case 19200: return B19200;
        case 38400: return B38400;
        case 57600: return B57600;
        case 115200: return B115200;
        case 230400: return B230400;
        case 460800: return B460800;
        case 921600: return B921600;
        default: return B0;
    }
}

// The helpers below rely on this check: CharSize turns a size it does not know into eight bits and
// BuildTermios treats an unknown parity letter as none, so a wrong value would otherwise be
// applied as something else without a word.
bool ValidSettings(const SerialSettings& s) {
    const char p = s.parity;
    const bool parityOk = p == 'N' || p == 'n' || p == 'O' || p == 'o' || p == 'E' || p == 'e' || p == 'M' ||
                          p == 'm' || p == 'S' || p == 's';
    return s.baud > 0 && parityOk && s.dataBits >= 5 && s.dataBits <= 8 && (s.stopBits == 1 || s.stopBits == 2) &&
           s.handshaking >= 0 && s.handshaking <= 3;
}

tcflag_t CharSize(int dataBits) {
    switch (dataBits) {
        case 5: return CS5;
        case 6: return CS6;
        case 7: return CS7;
        default: return CS8;
    }
}

// Starts from the terminal's present settings, so flags not touched here survive. For 7 data bits,
// even parity, 1 stop bit and handshaking 3 the result is CS7 and PARENB without PARODD or CSTOPB,
// plus INPCK, IXON, IXOFF and CRTSCTS.
termios BuildTermios(const termios& base, const SerialSettings& s) {
    termios t = base;
    cfmakeraw(&t);
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL makes the driver ignore the carrier line, so a device that does not raise it can
    // still be used; without CREAD nothing would be received.
    t.c_cflag |= CLOCAL | CREAD | CharSize(s.dataBits);
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY | INPCK);
    switch (s.parity) {
        case 'O': case 'o': t.c_cflag |= PARENB | PARODD; break;
        case 'E': case 'e': t.c_cflag |= PARENB; break;
        // CMSPAR turns the parity bit into a fixed one, and PARODD then chooses its value: set for
        // mark, clear for space.
        case 'M': case 'm': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
        case 'S': case 's': t.c_cflag |= PARENB | CMSPAR; break;
        default: break;
    }
    if (t.c_cflag & PARENB) t.c_iflag |= INPCK;
    if (s.stopBits == 2) t.c_cflag |= CSTOPB;
    if (s.handshaking == 1 || s.handshaking == 3) t.c_iflag |= IXON | IXOFF;
    if (s.handshaking == 2 || s.handshaking == 3) t.c_cflag |= CRTSCTS;
    // With both at 0 a read returns at once with what is there, even if that is nothing. Read
    // depends on this and checks with poll() what a count of 0 means.
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    // A speed without a B-constant is set afterwards through termios2.
    const speed_t sp = StandardSpeed(s.baud);
    cfsetispeed(&t, sp == B0 ? B38400 : sp);
    cfsetospeed(&t, sp == B0 ? B38400 : sp);
    return t;
}

// The line format fields a real UART must keep; a pseudo-terminal may drop them.
bool FormatKept(const termios& wanted, const termios& got) {
    constexpr tcflag_t kFormat = CSIZE | PARENB | PARODD | CMSPAR | CSTOPB;
    return (wanted.c_cflag & kFormat) == (got.c_cflag & kFormat);
}

// A deadline that has passed gives 0, because poll() would take a negative number as "no limit".
// Parts of a millisecond are cut off, so 0.9 ms left counts as none.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

struct FoundLineSettings {
    termios tio {};
    std::uint32_t speed = 0;  // the rate itself: it may have no B-constant
};

SerialOpenFailure OpenFailureOf(const Result& failure) {
    // Open and OpenDevice sort the system's many reasons into these numbers.
    switch (failure.errorNumber) {
        case ENOENT: return SerialOpenFailure::NoDevice;
        case EACCES: return SerialOpenFailure::NoPermission;
        case EBUSY: return SerialOpenFailure::InUse;
        case ENOTTY: return SerialOpenFailure::NotSerial;
        case EINVAL: return SerialOpenFailure::SettingsRefused;
        // Takes in the rest, such as EIO from a device that vanished while Open was configuring
        // it.
        default: return SerialOpenFailure::Other;
    }
}

SerialPort::SerialPort() = default;

// Defined here and not in the header, because found_ can only be destroyed where FoundLineSettings
// is a complete type.
SerialPort::~SerialPort() { Close(); }

Result SerialPort::Fail(int err, const std::string& what) const {
    return Result::Fail(what, err, std::strerror(err));
}

Result SerialPort::NotOpen() const { return Fail(EBADF, "The serial port is not open"); }

Result SerialPort::DeviceGone() const {
    return Fail(EIO, "The serial device " + path_ + " went away (unplugged or closed by the other side)");
}

Result SerialPort::OpenCom(int comNumber, const SerialSettings& settings) {
    return Open(SerialPortName(comNumber), settings);
}

Result SerialPort::Open(const std::string& devicePath, const SerialSettings& settings) {
    if (IsOpen()) return Fail(EBUSY, "The serial port " + path_ + " is already open");
    // Checked before the device is touched, so bad settings neither take the lock nor change the
    // line.
    if (!ValidSettings(settings)) return Fail(EINVAL, "Invalid serial settings for " + devicePath);
    if (Result opened = OpenDevice(devicePath); !opened) return opened;
    Result r = Configure(settings);
    if (!r) {
        // Gives up the descriptor and its lock, so a failed Open leaves the object closed and the
        // device free for others.
        Close();
        return r;
    }
    // Both lines up, as a port opened by the platform had them.
    SetDtr(true);
    // The results of both calls are dropped: a device that cannot switch its modem lines still
    // opens.
    SetRts(true);
    return Result::Ok();
}

Result SerialPort::OpenDevice(const std::string& devicePath) {
    if (IsOpen()) return Fail(EBUSY, "The serial port " + path_ + " is already open");
    // O_NONBLOCK keeps open() from waiting for a carrier and lets Read and Write do their own
    // waiting; O_NOCTTY keeps the device from becoming the controlling terminal of this process.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        // EIO: the node exists but no UART answers behind it.
        if (err == ENOENT || err == ENODEV || err == ENXIO || err == ENOTDIR || err == EIO)
            return Fail(ENOENT, "No such serial device: " + devicePath);
        if (err == EACCES || err == EPERM)
            return Fail(EACCES, "No permission to use " + devicePath +
                                    ": the user must belong to the dialout group (log in again after adding)");
        if (err == EBUSY) return Fail(EBUSY, "The serial device " + devicePath + " is in use by another program");
        return Fail(err, "Cannot open " + devicePath);
    }
    // The lock is advisory: it turns away openers that also call flock, not a program that merely
    // opens the device.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return Fail(EBUSY, "The serial device " + devicePath + " is in use by another program");
    }
    // Held in a local until all checks have passed. The members are assigned together at the end,
    // so an early return leaves the object as closed as before.
    auto found = std::make_unique<FoundLineSettings>();
    if (!::isatty(fd) || ::tcgetattr(fd, &found->tio) != 0) {
        ::close(fd);
        return Fail(ENOTTY, devicePath + " is not a serial device");
    }
    found->speed = CurrentSpeed(fd);
    struct stat st {};
    const bool pty = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && major(st.st_rdev) >= kPtySlaveMajorFirst &&
                     major(st.st_rdev) <= kPtySlaveMajorLast;
    fd_ = fd;
    pty_ = pty;
    path_ = devicePath;
    found_ = std::move(found);
    return Result::Ok();
}

Result SerialPort::RestoreFoundSettings() {
    if (!IsOpen()) return NotOpen();
    if (!found_) return Result::Ok();
    // The found settings bring their own minimum count, which is not looked up here. As -1 equals
    // no count from 0 to 255, the next SetReadMinimum is sure to reach the terminal.
    readMinimum_ = -1;
    if (::tcsetattr(fd_, TCSANOW, &found_->tio) != 0 && !pty_) {
        return errno == EIO ? DeviceGone() : Fail(errno, "Cannot restore the settings of " + path_);
    }
    // A rate without a B-constant does not come back through termios alone.
    if (found_->speed != 0 && CurrentSpeed(fd_) != found_->speed) {
        if (const int err = SetArbitrarySpeed(fd_, found_->speed); err != 0) {
            return Fail(err, "Cannot restore the speed of " + path_);
        }
    }
    return Result::Ok();
}

Result SerialPort::Configure(const SerialSettings& settings) {
    if (!IsOpen()) return NotOpen();
    if (!ValidSettings(settings)) return Fail(EINVAL, "Invalid serial settings for " + path_);
    termios old {};
    if (::tcgetattr(fd_, &old) != 0) return errno == EIO ? DeviceGone() : Fail(errno, "Cannot read the settings of " + path_);
    const termios wanted = BuildTermios(old, settings);
    if (::tcsetattr(fd_, TCSANOW, &wanted) != 0) {
        // Saved at once, since the calls that follow may overwrite errno before it is reported.
        const int err = errno;
        // The C library reports EINVAL when a pseudo-terminal kept 8 data bits
        // without parity after applying everything else; only that is no error.
        termios now {};
        const bool ptyKeptTheRest = pty_ && err == EINVAL && ::tcgetattr(fd_, &now) == 0 &&
                                    now.c_lflag == wanted.c_lflag && now.c_iflag == wanted.c_iflag &&
                                    cfgetospeed(&now) == cfgetospeed(&wanted);
        if (!ptyKeptTheRest) {
            ::tcsetattr(fd_, TCSANOW, &old);
            return err == EIO ? DeviceGone() : Fail(err, "The serial device " + path_ + " refused the settings");
        }
    }
    // tcsetattr reports success when it could carry out any part of the request, so the format is
    // read back and compared.
    termios got {};
    ::tcgetattr(fd_, &got);
    if (!pty_ && !FormatKept(wanted, got)) {
        ::tcsetattr(fd_, TCSANOW, &old);
        return Fail(EINVAL, "The serial device " + path_ + " refused the data bits, parity or stop bits");
    }
    if (StandardSpeed(settings.baud) == B0) {
        const int err = SetArbitrarySpeed(fd_, settings.baud);
        if (err != 0 || CurrentSpeed(fd_) != settings.baud) {
            ::tcsetattr(fd_, TCSANOW, &old);
            return Fail(err != 0 ? err : EINVAL,
                        "The serial device " + path_ + " refused the speed " + std::to_string(settings.baud));
        }
    }
    // Reached only when every step has succeeded, so after a refusal Settings() still names the
    // earlier ones. The minimum is 0 because BuildTermios has set VMIN to 0.
    settings_ = settings;
    readMinimum_ = 0;
    return Result::Ok();
}

Result SerialPort::SetReadMinimum(std::size_t bytes) {
    if (!IsOpen()) return NotOpen();
    // The terminal keeps the count in a single byte, so 300 becomes 255. An unchanged count
    // returns below without a system call, which makes it cheap to call before each read.
    const int count = bytes > 255 ? 255 : static_cast<int>(bytes);
    if (count == readMinimum_) return Result::Ok();
    termios t {};
    if (::tcgetattr(fd_, &t) != 0) return errno == EIO ? DeviceGone() : Fail(errno, "Cannot read the settings of " + path_);
    t.c_cc[VMIN] = static_cast<cc_t>(count);
    t.c_cc[VTIME] = 0;  // a time would make poll() report the first byte again
    if (::tcsetattr(fd_, TCSANOW, &t) != 0)
        return errno == EIO ? DeviceGone() : Fail(errno, "The serial device " + path_ + " refused the settings");
    readMinimum_ = count;
    return Result::Ok();
}

// May be called on a closed port. The found settings are dropped, not put back, so
// RestoreFoundSettings has to come first; path_ and settings_ keep their last values.
void SerialPort::Close() {
    if (fd_ >= 0) ::close(fd_);  // closing also releases the lock
    fd_ = -1;
    pty_ = false;
    found_.reset();
    readMinimum_ = 0;
}

// Writes first and polls only when the driver takes no more. If it takes 400 of 1000 bytes, the
// next round goes on at offset 400 under the same deadline. A time-out of 0 thus still sends what
// fits at once, and bytes sent before a failure are not taken back.
Result SerialPort::Write(std::string_view bytes, int timeoutMs) {
    if (!IsOpen()) return NotOpen();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs < 0 ? 0 : timeoutMs);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN) return errno == EIO || errno == ENXIO ? DeviceGone() : Fail(errno, "Cannot write to " + path_);
        pollfd p {fd_, POLLOUT, 0};
        const int wait = timeoutMs < 0 ? -1 : RemainingMs(deadline);
        if (timeoutMs >= 0 && wait == 0)
            return Fail(ETIMEDOUT, "The serial device " + path_ + " did not take the data in time");
        // A poll that times out is not judged here: the loop tries one more write, and if that is
        // refused too the remaining time is 0 and the call fails above.
        const int rc = ::poll(&p, 1, wait);
        if (rc < 0 && errno != EINTR) return Fail(errno, "Cannot write to " + path_);
        if (rc > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) return DeviceGone();
    }
    return Result::Ok();
}

Result SerialPort::Drain() {
    if (!IsOpen()) return NotOpen();
    while (::tcdrain(fd_) != 0) {
        if (errno == EINTR) continue;
        return errno == EIO ? DeviceGone() : Fail(errno, "Cannot drain " + path_);
    }
    return Result::Ok();
}

// `wait` holds the limit for the next byte: first firstByteTimeoutMs, then interCharTimeoutMs.
// With 1000 and 50, a reply of 20 bytes that starts after 300 ms is read at once, and the call
// returns when 50 ms pass in silence. With kNoInterCharLimit it is instead the time left until the
// deadline, which is fixed on entry.
Result SerialPort::Read(std::string& out, std::size_t maxBytes, int firstByteTimeoutMs, int interCharTimeoutMs,
                        const ReadDone& done) {
    if (!IsOpen()) return NotOpen();
    const bool noInterCharLimit = interCharTimeoutMs == kNoInterCharLimit;
    std::size_t taken = 0;
    int wait = firstByteTimeoutMs;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait < 0 ? 0 : wait);
    char buf[512];
    while (taken < maxBytes) {
        // Taking only what is there needs no wait: the descriptor does not
        // block, and a read that comes back short has emptied the queue.
        // A receive event then costs one call where polling first took three.
        const bool now = wait == 0;
        if (!now) {
            pollfd p {fd_, POLLIN, 0};
            const int rc = ::poll(&p, 1, wait);
            if (rc < 0) {
                if (errno != EINTR) return Fail(errno, "Cannot read from " + path_);
                // After a signal, a wait bound to the deadline goes on with the time left; a wait
                // between characters starts again in full.
                if ((taken == 0 || noInterCharLimit) && firstByteTimeoutMs >= 0) wait = RemainingMs(deadline);
                continue;
            }
            if (rc == 0) return Result::Ok();
            if ((p.revents & POLLIN) == 0) return DeviceGone();  // hang-up or error without data
        }
        // Capped by what is still allowed, so bytes beyond maxBytes stay in the driver's queue for
        // the next read.
        const std::size_t want = std::min(sizeof buf, maxBytes - taken);
        const ssize_t n = ::read(fd_, buf, want);
        if (n < 0 && errno == EINTR) continue;
        if (now && (n == 0 || (n < 0 && errno == EAGAIN))) {
            // A terminal that counts no minimum reads 0 when it has nothing:
            // only a poll tells that from a line that hung up.
            pollfd p {fd_, POLLIN, 0};
            const int rc = ::poll(&p, 1, 0);
            if (rc < 0 && errno == EINTR) continue;
            if (rc < 0) return Fail(errno, "Cannot read from " + path_);
            if (rc == 0) return Result::Ok();
            if ((p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) return DeviceGone();
            continue;  // bytes came in between
        }
        if (n < 0 && errno == EAGAIN) continue;
        if (n <= 0) return DeviceGone();  // EOF or EIO on a terminal: the device is gone
        out.append(buf, static_cast<std::size_t>(n));
        taken += static_cast<std::size_t>(n);
        // Gets the whole of out, including what the caller had in it before. It is asked once per
        // chunk, so out may hold bytes past the point that satisfied it.
        if (done && done(out)) break;
        // With both time-outs 0 and 700 bytes waiting, the first round takes 512 and goes on; the
        // second gets 188, less than it asked for, and ends the read.
        if (now && static_cast<std::size_t>(n) < want) break;
        if (noInterCharLimit) {
            if (firstByteTimeoutMs < 0) continue;  // wait stays "no limit"
            wait = RemainingMs(deadline);
            if (wait == 0) break;
        } else {
            wait = interCharTimeoutMs < 0 ? 0 : interCharTimeoutMs;
        }
    }
    return Result::Ok();
}

// Gives 0 for a closed port and for a failed query as well, so 0 does not tell that the device is
// still there. OutQueue does the same.
std::size_t SerialPort::InQueue() const {
    int n = 0;
    if (!IsOpen() || ::ioctl(fd_, FIONREAD, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

std::size_t SerialPort::OutQueue() const {
    int n = 0;
    if (!IsOpen() || ::ioctl(fd_, TIOCOUTQ, &n) != 0 || n < 0) return 0;
    return static_cast<std::size_t>(n);
}

Result SerialPort::Purge(bool receive, bool transmit) {
    if (!IsOpen()) return NotOpen();
    // What is written to a pseudo-terminal is on the line at once, as a
    // drained UART's bytes are; flushing its output would take back bytes
    // the peer has not read yet.
    if (pty_) transmit = false;
    if (!receive && !transmit) return Result::Ok();
    // Flushing input discards bytes received but not yet read; flushing output discards bytes
    // written but not yet sent.
    const int which = receive && transmit ? TCIOFLUSH : (receive ? TCIFLUSH : TCOFLUSH);
    if (::tcflush(fd_, which) != 0) return errno == EIO ? DeviceGone() : Fail(errno, "Cannot purge " + path_);
    return Result::Ok();
}

Result SerialPort::SetModemLine(int line, bool on) {
    if (!IsOpen()) return NotOpen();
    int bits = line;
    // These two requests set or clear just the given bits, so switching RTS leaves DTR as it is
    // and the other way round.
    if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) == 0) return Result::Ok();
    const int err = errno;
    if (pty_) return Result::Ok();  // a pseudo-terminal has no modem lines
    return err == EIO ? DeviceGone() : Fail(err, "Cannot switch the modem lines of " + path_);
}

Result SerialPort::SetRts(bool on) { return SetModemLine(TIOCM_RTS, on); }
Result SerialPort::SetDtr(bool on) { return SetModemLine(TIOCM_DTR, on); }

// Hands on the driver's running totals without resetting them; the errors of one transfer are the
// difference between two calls. A closed port or a failed query gives zeros.
SerialLineErrors SerialPort::LineErrors() const {
    SerialLineErrors e;
    serial_icounter_struct c {};
    if (!IsOpen() || pty_ || ::ioctl(fd_, TIOCGICOUNT, &c) != 0) return e;
    e.breaks = static_cast<std::uint32_t>(c.brk);
    e.framing = static_cast<std::uint32_t>(c.frame);
    e.overrun = static_cast<std::uint32_t>(c.overrun);
    e.parity = static_cast<std::uint32_t>(c.parity);
    e.bufferOverrun = static_cast<std::uint32_t>(c.buf_overrun);
    return e;
}

}  // namespace tavo::platform
