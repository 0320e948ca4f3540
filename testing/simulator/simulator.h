#pragma once
// The controller simulator: owns a pseudo-terminal, plays one or several
// controllers on the bus behind it from a thread of its own, and logs every
// telegram it receives. Tests open the slave path (SlavePath) with the real
// serial port; stopping the simulator makes the device disappear, as a USB
// adapter pulled out would.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/result.h"
#include "testing/simulator/controller.h"
#include "testing/simulator/faults.h"
#include "testing/simulator/modem.h"

namespace tavo::simulator {

struct LogEntry {
    std::chrono::system_clock::time_point wall;
    std::chrono::steady_clock::time_point at;
    std::string telegram;  // as received, noise included
    std::string verdict;   // "answered", "no reply", "bad checksum", "malformed", "no such peripheral", "noise"
    // Bytes that crossed the line since the start, when the entry was made:
    // received (this telegram included) and sent (replies before it).
    std::uint64_t bytesIn = 0;
    std::uint64_t bytesOut = 0;
    // When the last byte of the latest reply before this telegram went out:
    // from there to `firstByte` the line waited for the other side.
    std::chrono::steady_clock::time_point replyEndBefore;
    // When the simulator read the telegram's first byte.
    std::chrono::steady_clock::time_point firstByte;
};

class Simulator {
public:
    Simulator();
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Before or while running. Refused: an unknown model, a peripheral
    // outside 0-99 or one already on the bus, a firmware version that is not
    // two decimal digits, a boot version that is not four hexadecimal digits.
    platform::Result AddController(const ControllerConfig& config);
    // Runs f on the controller under the simulator's lock; false when no
    // controller has that peripheral.
    bool WithController(int peripheral, const std::function<void(Controller&)>& f);
    bool SetFaults(int peripheral, const Faults& faults);
    // Switches the controller off and on: its boot loader starts and, until
    // it hears "GRA" at peripheral 00, answers nothing else.
    bool PowerCycle(int peripheral);

    // Each byte of a reply is held back by its character time, and a reply
    // waits for the request's own time on the line. 0: no pacing.
    void SetPacing(std::uint32_t baud, int bitsPerChar = 10);

    // Puts a Hayes/GSM modem between the line and the controllers: they are
    // reached only while a call is connected. Before Start.
    void SetModem(const ModemConfig& config);
    // The remote side hangs up while a call is connected: the modem sends
    // "NO CARRIER". Returns once that can be read at the computer's end of
    // the line (or a moment later, when a reader took it at once), so that a
    // test knows where in the dialogue the line went. False when no line
    // was up.
    bool DropLine();
    // The line drops as the next reply through the modem goes out: "NO
    // CARRIER" follows the reply in the same write. False without a modem.
    bool DropLineWithNextReply();
    bool ModemLineUp() const;
    // Runs f on the modem under the simulator's lock; false without a modem.
    bool WithModem(const std::function<void(const Modem&)>& f) const;

    platform::Result Start();
    // Stops the thread and closes the pseudo-terminal: an open slave sees the
    // device go away and the slave path no longer exists.
    void Stop();
    bool Running() const { return thread_.joinable(); }
    // Processor time the simulator's thread has used, in seconds (0 when it
    // is not running): what a benchmark takes away from its process's time.
    double ThreadCpuSeconds();
    const std::string& SlavePath() const { return slavePath_; }

    std::vector<LogEntry> Log() const;
    void ClearLog();
    // Waits until at least n entries were logged since the last ClearLog.
    bool WaitForLog(std::size_t n, std::chrono::milliseconds timeout) const;
    // Called from the simulator's thread for every entry (the program prints them).
    void SetLogSink(std::function<void(const LogEntry&)> sink);

private:
    void Run();
    // Sends what the modem answered and passes its data on to the bus.
    void Deliver(Modem::Output out, std::chrono::steady_clock::time_point firstByte);
    int MsUntilModemDeadline() const;
    void Append(std::string_view bytes, std::chrono::steady_clock::time_point readAt);
    void Consume(std::chrono::steady_clock::time_point firstByte);
    void Handle(const std::string& telegram, std::chrono::steady_clock::time_point firstByte);
    void HandleRecord(const std::string& line, std::chrono::steady_clock::time_point firstByte);
    bool AnyBootLoader() const;
    Controller* StartingController(const std::string& telegram);  // with the lock held
    void AddLog(const std::string& telegram, const std::string& verdict);
    LogEntry Record(const std::string& telegram, const std::string& verdict);  // with the lock held
    void Transmit(const Transmission& t, std::chrono::steady_clock::time_point readyAt,
                  std::chrono::nanoseconds charTime);
    bool WriteAll(std::string_view bytes);
    // Waits, briefly, until the computer's end of the line has something to read.
    void AwaitReadableAtSlave() const;
    bool SleepUntil(std::chrono::steady_clock::time_point t);
    std::chrono::nanoseconds CharTime() const;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<int, std::unique_ptr<Controller>> controllers_;
    std::map<int, Faults> faults_;
    std::vector<LogEntry> log_;
    std::size_t logged_ = 0;  // entries since the last ClearLog, also those no longer kept
    std::function<void(const LogEntry&)> sink_;
    std::uint32_t paceBaud_ = 0;
    int paceBits_ = 10;
    bool stopping_ = false;
    std::unique_ptr<Modem> modem_;
    bool dropRequested_ = false;
    std::uint64_t dropsHandled_ = 0;  // requests of DropLine the thread has carried out
    bool dropWithReply_ = false;

    int master_ = -1;
    int slave_ = -1;  // held open so the master never sees a hang-up between openers
    int wake_ = -1;
    std::string slavePath_;
    std::string pending_;  // bytes received and not yet a whole telegram
    std::chrono::steady_clock::time_point pendingSince_;  // when its first byte was read
    std::uint64_t bytesIn_ = 0;   // both counted by the simulator's thread alone
    std::uint64_t bytesOut_ = 0;
    std::chrono::steady_clock::time_point replyEnd_;
    std::thread thread_;
};

}  // namespace tavo::simulator
