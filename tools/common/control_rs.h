#pragma once
// The tools' serial link: one port, one request and its reply at a time,
// framed by a TelegramFramer, with re-sends of a request that got no valid
// reply. RTS is dropped while a request goes out and raised again one
// character time after the transmitter empties, so a two-wire bus converter
// that follows RTS turns round to receive. Used by one worker thread; its
// messages reach the user through the GuiBridge.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

#include "platform/serial_port.h"
#include "protocol/modem_lines.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/link_clock.h"
#include "tools/common/link_timing.h"
#include "tools/common/telegram_framer.h"

namespace tavo::tools {

// The line settings as the tools pass them: parity 0 none, 1 odd, 2 even,
// 3 mark, 4 space; stop bits 0 one, 1 one and a half, 2 two. Nothing when
// the combination cannot be used (a baud rate of 0 among them).
std::optional<platform::SerialSettings> LineSettings(std::uint32_t baud, std::uint8_t parity,
                                                     std::uint8_t byteSize, std::uint8_t stopBits);

class ControlRS {
public:
    // A reply that grows past this without completing is line noise or a
    // runaway device, not a reply; the exchange fails.
    static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

    // Without a bridge, messages go straight through the message layer;
    // without a clock, the steady clock measures the timed request.
    explicit ControlRS(GuiBridge* bridge = nullptr, LinkClock* clock = nullptr);
    virtual ~ControlRS();
    ControlRS(const ControlRS&) = delete;
    ControlRS& operator=(const ControlRS&) = delete;

    // Sends of one request before the exchange is given up (at least one).
    int Retries = 3;
    // Non-zero: failures of an exchange are reported in message boxes.
    int ShowErrors = 1;

    // Opens COM(portIndex + 1), the device the running program's settings or
    // the environment name for it (platform::SetSettingsProgram). A port that
    // does not open is always told, with why and where the device is set. A
    // negative inter-character time-out asks for the one derived from the
    // baud rate.
    bool LinkOpen(std::uint8_t portIndex, std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize,
                  std::uint8_t stopBits, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs);
    // New line settings and time-outs on the open port; a refusal keeps the
    // previous ones in force.
    bool LinkConfigure(std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize, std::uint8_t stopBits,
                       std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs);
    // Throws away whatever waits in either direction.
    bool LinkPurge();
    // Drops DTR, puts back the line settings the port had before LinkOpen and
    // closes. Closing a link that is not open does nothing.
    bool LinkClose();

    // One request and its reply, sent up to Retries times.
    bool LinkTransact(TelegramFramer& framer, const std::string& request, std::string& reply);
    // Frames and sends without waiting for a reply.
    bool LinkSend(TelegramFramer& framer, const std::string& request);
    // Like LinkTransact, but each send waits up to `seconds` for its reply,
    // and the wait ends early once `cancel` is set by another thread. A reply
    // that completes after cancel was set is discarded.
    bool LinkTransactTimed(TelegramFramer& framer, const std::string& request, std::string& reply, int seconds,
                           const std::atomic<bool>* cancel);

    // Reads the resolution of the high-resolution clock; run once before
    // the first exchange.
    void LinkTimerInit();
    // Waits `microseconds` closely. Only the last stretch busy-waits (one
    // character time is what the RTS turn-round needs); anything longer
    // sleeps first, so the processor is never held for long.
    void LinkDelayUs(std::uint32_t microseconds);

    // Set by the owner once a modem call is connected, cleared before it
    // hangs up. A "NO CARRIER" from the modem then means the line dropped:
    // it is looked for in everything received, also in what a purge would
    // throw away. Once it has come, every exchange fails at once with
    // "ControlRS.MensError.NO_CARRIER." and sends nothing, since the modem,
    // back in command mode, would echo a request as if it were the reply.
    // Setting it again, opening or closing the link starts afresh.
    void SetModemLine(bool up);
    bool ModemLineDropped() const { return lineDropped_; }

    bool LinkIsOpen() const { return linkIsOpen_; }
    std::uint32_t CharTimeUs() const { return charTimeUs_; }
    const LinkTimeouts& Timeouts() const { return timeouts_; }
    double TicksPerUs() const { return ticksPerUs_; }
    bool HasPerfCounter() const { return hasPerfCounter_; }

    // The longest stretch LinkDelayUs spends busy-waiting.
    static constexpr std::uint32_t kMaxSpinUs = 2000;

private:
    enum class ReadOutcome { Nothing, Bytes, Complete, Failed, Overflow, LineDropped };

    // Line settings and timing on the open port, without a message.
    bool ApplySettings(std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize, std::uint8_t stopBits,
                       std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs);
    // The character time and time-outs that go with line settings just applied.
    void SetTiming(std::uint32_t baud, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs);
    // Empties the receive side and frames the request; false when the
    // framer refuses it or the modem line has dropped (told then).
    bool PrepareRequest(TelegramFramer& framer, const std::string& request);
    // Empties the receive side; on a modem line by reading it, so that a
    // "NO CARRIER" waiting there is heard, never purged unseen.
    void DiscardReceived();
    void WatchModemLine(std::string_view bytes);
    bool SendRequest();
    ReadOutcome ReadMore(TelegramFramer& framer, int firstByteTimeoutMs);
    void Report(const char* key);
    void ReportAlways(const std::string& text);

    GuiBridge* bridge_;
    LinkClock* clock_;
    platform::SerialPort port_;
    std::string requestBuffer_;
    std::string receiveArea_;
    bool linkIsOpen_ = false;
    bool modemLine_ = false;
    bool lineDropped_ = false;
    protocol::ModemLines modemLines_;
    std::uint32_t charTimeUs_ = 1;
    LinkTimeouts timeouts_;
    double ticksPerUs_ = 0.001;
    bool hasPerfCounter_ = false;
    std::mutex delayLock_;
};

}  // namespace tavo::tools
