#pragma once
// A serial port on termios, in place of the platform's COM port API.
// Blocking with time-outs (poll()), exclusive (flock: a second opener is
// refused), RTS/DTR by ioctl. On a pseudo-terminal the kernel refuses 7 data
// bits, parity and the modem-line ioctls; there, and only there, those
// refusals are not errors, so the same code runs against the simulator.
//
// Failures carry a message that names the device path in `key` and the
// system error number in `errorNumber`; callers tell the cases apart by it:
// ENOENT no such device, EACCES no permission, EBUSY in use by another
// opener, EINVAL settings refused, EIO the device went away, ETIMEDOUT a
// write that could not finish in time.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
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

// The program whose settings hold the "Ports" section: set once at start
// ("Tvisual30", "TSEND", ...). Until it is set no settings file is read.
void SetSettingsProgram(const std::string& program);
std::string SettingsProgram();

// COM n (1-99) to a device path: the settings store "Ports"/"COMn" of the
// running program's settings wins, then $TAVO_COMn, else /dev/ttyS(n-1).
// A number outside 1-99 gives an empty path, which no device has.
std::string SerialPortName(int comNumber);
std::string SerialPortName(int comNumber, const std::string& program);

// Where COM n's device came from, so that a port that does not open can be
// told with what to change.
enum class SerialPortOrigin { Settings, Environment, Default, InvalidNumber };

struct SerialPortAssignment {
    std::string path;  // empty for a number outside 1-99
    SerialPortOrigin origin = SerialPortOrigin::InvalidNumber;
    // The settings file whose "Ports" section is read; empty when the
    // running program has not named itself (SetSettingsProgram).
    std::string settingsFile;
    std::string variable;  // TAVO_COMn
};
SerialPortAssignment AssignedSerialPort(int comNumber);

// Puts every COM number the running program's "Ports" section sets into
// the environment ($TAVO_COMn) that the programs it starts inherit, so that
// a tool handed "COM1" opens the device this program opens for COM1 (a
// tool's own "Ports" still wins). This program's own lookups are unchanged:
// its settings win over the environment anyway.
void HandSerialPortsToStartedPrograms();
SerialPortAssignment AssignedSerialPort(int comNumber, const std::string& program);

// Why a device did not open (a failure of Open, OpenCom or OpenDevice), as
// a code that each program words in its user's language.
enum class SerialOpenFailure { NoDevice, NoPermission, InUse, NotSerial, SettingsRefused, Other };
SerialOpenFailure OpenFailureOf(const Result& failure);

// Counts of line errors the driver has seen since the port was opened (not
// available on a pseudo-terminal, where they stay 0).
struct SerialLineErrors {
    std::uint32_t breaks = 0;
    std::uint32_t framing = 0;
    std::uint32_t overrun = 0;        // the receiver lost characters
    std::uint32_t parity = 0;
    std::uint32_t bufferOverrun = 0;  // the driver's receive buffer was full
};

// The settings a port had when it was opened, kept to be put back.
struct FoundLineSettings;

class SerialPort {
public:
    // No limit between characters: the read goes on until maxBytes have come
    // or the time-out, which then bounds the whole read, has passed.
    static constexpr int kNoInterCharLimit = -1;
    // Ends a read early once what has been appended so far is enough.
    using ReadDone = std::function<bool(const std::string& out)>;

    SerialPort();
    ~SerialPort();
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;

    // Opens exclusively and configures. Failures name the path: no such
    // device, no permission (the dialout group), already in use, refused settings.
    Result Open(const std::string& devicePath, const SerialSettings& settings);
    Result OpenCom(int comNumber, const SerialSettings& settings);
    // Opens exclusively and leaves the line as it was found, so the caller can
    // tell a port that is missing from one that refuses the settings.
    Result OpenDevice(const std::string& devicePath);
    // Puts back the line settings the port had when it was opened (another
    // program's, or the system's), as a well-behaved user of a shared port does.
    Result RestoreFoundSettings();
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
    // each other (0: take only what is there; kNoInterCharLimit: see there),
    // up to maxBytes in all, or until `done` says out holds enough. A time-out
    // with nothing read is success with nothing appended; a device that went
    // away is a failure.
    Result Read(std::string& out, std::size_t maxBytes, int firstByteTimeoutMs, int interCharTimeoutMs = 0,
                const ReadDone& done = {});
    // The terminal's minimum count (at most 255; more is taken as 255):
    // poll() reports the port readable only once that many bytes wait, so
    // that a reply of known length wakes its reader once, when it is whole.
    // A read that takes only what is there still returns fewer; a read that
    // waits waits for that many. 0, as a port opens and as Configure leaves
    // it: any byte wakes.
    Result SetReadMinimum(std::size_t bytes);
    // Bytes waiting in the receive queue / still in the transmit queue.
    std::size_t InQueue() const;
    std::size_t OutQueue() const;
    Result Purge(bool receive, bool transmit);
    Result SetRts(bool on);
    Result SetDtr(bool on);
    SerialLineErrors LineErrors() const;

private:
    Result Fail(int err, const std::string& what) const;
    Result NotOpen() const;
    Result DeviceGone() const;
    Result SetModemLine(int line, bool on);

    int fd_ = -1;
    bool pty_ = false;
    std::unique_ptr<FoundLineSettings> found_;
    std::string path_;
    SerialSettings settings_;
    int readMinimum_ = 0;  // as last set; -1 after the found settings came back
};

}  // namespace tavo::platform
