#pragma once
// A serial port on termios, in place of the platform's COM port API.
// Blocking with time-outs (poll()), exclusive (flock: a second opener is
// refused), RTS/DTR by ioctl. On a pseudo-terminal the kernel refuses 7 data
// bits, parity and the modem-line ioctls; there, and only there, those
// refusals are not errors, so the same code runs against the simulator.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace tavo::platform {

struct SerialSettings {
    std::uint32_t baud = 9600;  // any rate; non-standard rates through termios2
    char parity = 'N';          // 'N' none, 'O' odd, 'E' even, 'M' mark, 'S' space
    int dataBits = 8;           // 7 or 8 (5 and 6 accepted too)
    int stopBits = 1;           // 1 or 2
    int handshaking = 0;        // 0 none, 1 Xon/Xoff, 2 RTS/CTS, 3 both
};

// COM n (1-99) to a device path: the settings store "Ports"/"COMn" of the
// running program's settings wins, then $TAVO_COMn, else /dev/ttyS(n-1).
std::string SerialPortName(int comNumber);

class SerialPort {
public:
    SerialPort() = default;
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens exclusively and configures. Failures name the path: no such
    // device, no permission (the dialout group), already in use, refused settings.
    Result Open(const std::string& devicePath, const SerialSettings& settings);
    Result OpenCom(int comNumber, const SerialSettings& settings);
    // Applies new line settings to the open port; a refusal keeps the old ones.
    Result Configure(const SerialSettings& settings);
    void Close();

    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }
    const std::string& DevicePath() const { return path_; }
    bool IsPseudoTerminal() const { return pty_; }
    const SerialSettings& Settings() const { return settings_; }

    // Writes every byte, waiting up to timeoutMs in all (negative: no limit).
    Result Write(std::string_view bytes, int timeoutMs = -1);
    // Waits until the last byte has left the transmitter.
    Result Drain();
    // Appends to out what arrives: waits up to firstByteTimeoutMs for the
    // first byte, then while bytes keep coming within interCharTimeoutMs of
    // each other (0: take only what is there), up to maxBytes in all. A
    // time-out with nothing read is success with nothing appended; a device
    // that went away is a failure.
    Result Read(std::string& out, std::size_t maxBytes, int firstByteTimeoutMs, int interCharTimeoutMs = 0);
    // Bytes waiting in the receive queue / still in the transmit queue.
    std::size_t InQueue() const;
    std::size_t OutQueue() const;
    Result Purge(bool receive, bool transmit);
    Result SetRts(bool on);
    Result SetDtr(bool on);

private:
    int fd_ = -1;
    bool pty_ = false;
    std::string path_;
    SerialSettings settings_;
};

}  // namespace tavo::platform
