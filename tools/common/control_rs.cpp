/*
 * Runs request and reply exchanges over one serial port, switching RTS around each send.
 * PrepareRequest empties the receive side and frames the request once into requestBuffer_,
 * SendRequest puts that buffer on the line, and ReadMore gathers the answer in receiveArea_ until
 * the framer accepts it. A re-send repeats only the last two steps. The modem watch runs beside
 * this: received bytes pass through WatchModemLine, and lineDropped_, once set, fails exchanges
 * until SetModemLine clears it. LinkTimerInit must run before the first exchange for the
 * turn-round delay to be timed finely.
 */
#include "tools/common/control_rs.h"

#include <thread>

#include "tools/common/language_table.h"
#include "tools/common/modem_framer.h"
#include "tools/common/port_failure_text.h"

namespace tavo::tools {

namespace {

constexpr std::size_t kReadChunk = 256;
// Each read of the timed request returns after this long at the latest, so
// the cancel flag and the deadline are looked at several times a second.
constexpr int kTimedReadSliceMs = 100;

constexpr char kNoConfig[] = "ControlRS.NoConfig.";
constexpr char kNoDisp[] = "ControlRS.MensError.NO_DISP.";
constexpr char kWait[] = "ControlRS.MensError.WAIT.";
constexpr char kNoResp[] = "ControlRS.MensError.NO_RESP.";
constexpr char kNoCarrier[] = "ControlRS.MensError.NO_CARRIER.";
constexpr std::string_view kNoCarrierLine = ModemFramer::kResultTexts[3];

bool IsSet(const std::atomic<bool>* flag) { return flag && flag->load(); }

}  // namespace

std::optional<platform::SerialSettings> LineSettings(std::uint32_t baud, std::uint8_t parity,
                                                     std::uint8_t byteSize, std::uint8_t stopBits) {
    // Indexed by the parity code, so 2 gives 'E'. The entries are single bytes, which lets sizeof
    // serve as the count in the range check.
    static constexpr char kParity[] = {'N', 'O', 'E', 'M', 'S'};
    if (baud == 0 || parity >= sizeof kParity || byteSize < 5 || byteSize > 8) return std::nullopt;
    // One and a half stop bits has no counterpart on this platform.
    if (stopBits != 0 && stopBits != 2) return std::nullopt;
    platform::SerialSettings settings;
    settings.baud = baud;
    settings.parity = kParity[parity];
    settings.dataBits = byteSize;
    settings.stopBits = stopBits == 0 ? 1 : 2;
    settings.handshaking = 0;  // RTS is switched by hand around each send
    return settings;
}

ControlRS::ControlRS(GuiBridge* bridge, LinkClock* clock)
    : bridge_(bridge), clock_(clock ? clock : &SteadyLinkClock()) {}

ControlRS::~ControlRS() = default;

bool ControlRS::LinkOpen(std::uint8_t portIndex, std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize,
                         std::uint8_t stopBits, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs) {
    if (port_.IsOpen()) port_.Close();
    linkIsOpen_ = false;
    SetModemLine(false);
    const int comNumber = portIndex + 1;
    const platform::SerialPortAssignment assigned = platform::AssignedSerialPort(comNumber);
    const platform::Result opened = port_.OpenDevice(assigned.path);
    if (!opened) {
        ReportAlways(PortFailureText(comNumber, assigned, opened));
        return false;
    }
    port_.Purge(true, true);
    if (!ApplySettings(baud, parity, byteSize, stopBits, replyTimeoutMs, interCharTimeoutMs)) {
        ReportAlways(LookupText(kNoConfig));
        // Refused settings changed nothing on the port: nothing to put back.
        port_.Close();
        return false;
    }
    // Set only once the settings are accepted, so LinkIsOpen stays false on both failure paths
    // above.
    linkIsOpen_ = true;
    port_.SetDtr(true);
    // RTS raised is the resting, receiving state; SendRequest lowers it only while a request goes
    // out.
    port_.SetRts(true);
    return true;
}

bool ControlRS::LinkConfigure(std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize,
                              std::uint8_t stopBits, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs) {
    if (!port_.IsOpen()) return false;
    if (!ApplySettings(baud, parity, byteSize, stopBits, replyTimeoutMs, interCharTimeoutMs)) {
        // The callers go on with the old settings; the technician must know.
        ReportAlways(LookupText(kNoConfig));
        return false;
    }
    return true;
}

bool ControlRS::ApplySettings(std::uint32_t baud, std::uint8_t parity, std::uint8_t byteSize, std::uint8_t stopBits,
                              std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs) {
    const auto settings = LineSettings(baud, parity, byteSize, stopBits);
    if (!settings || !port_.Configure(*settings)) return false;
    // Timing changes only after the port took the settings. A refusal therefore leaves the old
    // character time and time-outs matching the old baud rate.
    SetTiming(baud, replyTimeoutMs, interCharTimeoutMs);
    return true;
}

void ControlRS::SetTiming(std::uint32_t baud, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs) {
    charTimeUs_ = tools::CharTimeUs(baud);
    timeouts_ = DeriveTimeouts(baud, replyTimeoutMs, interCharTimeoutMs);
}

bool ControlRS::LinkPurge() {
    if (!port_.IsOpen()) return false;
    // The receive side goes through DiscardReceived instead of the purge below, which would lose a
    // waiting "NO CARRIER" unseen.
    DiscardReceived();
    return port_.Purge(false, true).ok;
}

void ControlRS::SetModemLine(bool up) {
    modemLine_ = up;
    lineDropped_ = false;
    // Forgets text collected earlier, so the remains of one call cannot be read as part of the
    // next.
    modemLines_.Reset();
}

void ControlRS::DiscardReceived() {
    if (!port_.IsOpen()) return;
    // Without a modem, or with the drop already known, there is nothing to listen for and a plain
    // purge is enough.
    if (!modemLine_ || lineDropped_) {
        port_.Purge(true, false);
        return;
    }
    std::string waiting;
    // A time-out of 0 takes what is already waiting, up to 65536 bytes, without delaying the
    // request that follows.
    if (port_.Read(waiting, 1 << 16, 0)) WatchModemLine(waiting);
}

void ControlRS::WatchModemLine(std::string_view bytes) {
    if (!modemLine_ || lineDropped_) return;
    for (const std::string& line : modemLines_.Take(bytes)) {
        // Compared as a prefix, so extra characters after the result text do not hide the drop.
        if (line.starts_with(kNoCarrierLine)) {
            lineDropped_ = true;
            return;
        }
    }
}

bool ControlRS::LinkClose() {
    linkIsOpen_ = false;
    SetModemLine(false);
    if (!port_.IsOpen()) return true;
    port_.SetDtr(false);
    // Purging and restoring both need the open port, so they come before Close.
    port_.Purge(true, true);
    // The port goes back as this link found it; RTS is left as it is.
    port_.RestoreFoundSettings();
    port_.Close();
    return true;
}

bool ControlRS::PrepareRequest(TelegramFramer& framer, const std::string& request) {
    DiscardReceived();
    // Framing works on a copy: the caller's request stays unframed, and each re-send uses the same
    // finished frame.
    requestBuffer_ = request;
    if (!framer.Encode(requestBuffer_)) return false;
    // Checked after DiscardReceived, which may have found the drop just now. Nothing has been sent
    // at this point.
    if (lineDropped_) {
        Report(kNoCarrier);
        return false;
    }
    return true;
}

bool ControlRS::SendRequest() {
    if (!port_.IsOpen()) {
        Report(kNoDisp);
        return false;
    }
    port_.SetRts(false);
    // The limit grows with the frame: a multiplier of 2 and a 30-byte frame allow 60 ms. A
    // multiplier of 0 passes -1 instead.
    const int writeTimeoutMs = timeouts_.writeTotalMultiplierMs > 0
                                   ? timeouts_.writeTotalMultiplierMs * static_cast<int>(requestBuffer_.size())
                                   : -1;
    if (!port_.Write(requestBuffer_, writeTimeoutMs)) {
        // Back to receive whatever went wrong: a converter left transmitting
        // would block the bus for every other device.
        port_.SetRts(true);
        Report(kNoDisp);
        return false;
    }
    // Raising RTS before the last character has left would cut off the end of the request, hence
    // the drain and the extra character time. RTS also goes up when draining fails, so the
    // converter is not left transmitting.
    const bool drained = port_.Drain().ok;
    if (drained) LinkDelayUs(charTimeUs_);
    port_.SetRts(true);
    if (!drained) {
        Report(kWait);
        return false;
    }
    return true;
}

ControlRS::ReadOutcome ControlRS::ReadMore(TelegramFramer& framer, int firstByteTimeoutMs) {
    // receiveArea_ grows over several calls; this mark lets the modem watch see each byte once and
    // shows whether anything new came.
    const std::size_t before = receiveArea_.size();
    // An inter-character time-out of 0 sets no limit between characters:
    // only the reply time-out, or a complete reply, ends the read.
    const int interCharMs =
        timeouts_.readIntervalMs == 0 ? platform::SerialPort::kNoInterCharLimit : timeouts_.readIntervalMs;
    const auto complete = [&framer](const std::string& received) { return framer.IsComplete(received); };
    if (!port_.Read(receiveArea_, kReadChunk, firstByteTimeoutMs, interCharMs, complete)) {
        return ReadOutcome::Failed;
    }
    // What follows a "NO CARRIER" is the modem's echo, never a reply.
    WatchModemLine(std::string_view(receiveArea_).substr(before));
    // The order matters. A drop outranks a frame that looks complete, since that may be the echo,
    // and a complete reply is accepted even if its last chunk took it past kMaxReplyBytes.
    if (lineDropped_) return ReadOutcome::LineDropped;
    if (receiveArea_.size() == before) return ReadOutcome::Nothing;
    if (framer.IsComplete(receiveArea_)) return ReadOutcome::Complete;
    if (receiveArea_.size() > kMaxReplyBytes) return ReadOutcome::Overflow;
    return ReadOutcome::Bytes;
}

bool ControlRS::LinkTransact(TelegramFramer& framer, const std::string& request, std::string& reply) {
    if (!PrepareRequest(framer, request)) return false;
    for (int attempt = 1;; ++attempt) {
        if (!SendRequest()) return false;
        receiveArea_.clear();
        ReadOutcome outcome;
        do {
            outcome = ReadMore(framer, timeouts_.readTotalConstantMs);
        } while (outcome == ReadOutcome::Bytes);
        if (outcome == ReadOutcome::Complete) break;
        // Only silence leads to a re-send, including silence after part of a reply. With Retries
        // at 3, silence after sends 1 and 2 sends again and after the third is reported; with
        // Retries at 0 the request still goes out once.
        if (outcome != ReadOutcome::Nothing || attempt >= Retries) {
            Report(outcome == ReadOutcome::LineDropped ? kNoCarrier : kNoResp);
            return false;
        }
    }
    reply = framer.Extract(receiveArea_);
    return true;
}

bool ControlRS::LinkSend(TelegramFramer& framer, const std::string& request) {
    return PrepareRequest(framer, request) && SendRequest();
}

bool ControlRS::LinkTransactTimed(TelegramFramer& framer, const std::string& request, std::string& reply,
                                  int seconds, const std::atomic<bool>* cancel) {
    if (!PrepareRequest(framer, request)) return false;
    bool complete = false;
    for (int attempt = 1;; ++attempt) {
        if (!SendRequest()) return false;
        // Taken after the send, so each attempt has the full wait: 10 seconds and 3 Retries can
        // last about 30 seconds.
        const LinkClock::TimePoint deadline = clock_->Now() + std::chrono::seconds(seconds);
        receiveArea_.clear();
        for (;;) {
            const ReadOutcome outcome = ReadMore(framer, kTimedReadSliceMs);
            // A device that went away will not come back within the wait.
            if (outcome == ReadOutcome::Failed || outcome == ReadOutcome::Overflow ||
                outcome == ReadOutcome::LineDropped) {
                Report(outcome == ReadOutcome::LineDropped ? kNoCarrier : kNoResp);
                return false;
            }
            if (outcome == ReadOutcome::Complete) {
                complete = true;
                break;
            }
            // Looked at after the read, so a reply completing in the last slice still counts, and
            // even a wait of 0 seconds reads one slice.
            if (IsSet(cancel) || clock_->Now() >= deadline) break;
        }
        if (complete || attempt >= Retries || IsSet(cancel)) break;
    }
    // A wait cancelled before the reply completed ends here too and is reported as no response.
    if (!complete) {
        Report(kNoResp);
        return false;
    }
    if (IsSet(cancel)) return false;
    reply = framer.Extract(receiveArea_);
    return true;
}

void ControlRS::LinkTimerInit() {
    using Period = std::chrono::steady_clock::period;
    // A nanosecond clock has a period of 1/1000000000, which gives 1000 ticks per microsecond.
    const double ticksPerSecond = static_cast<double>(Period::den) / static_cast<double>(Period::num);
    hasPerfCounter_ = std::chrono::steady_clock::is_steady;
    ticksPerUs_ = hasPerfCounter_ ? ticksPerSecond * 0.000001 : 0.0;
}

void ControlRS::LinkDelayUs(std::uint32_t microseconds) {
    // The start time is read under the lock, so time spent waiting for another delay does not
    // shorten this one.
    std::lock_guard lock(delayLock_);
    if (!hasPerfCounter_) {
        // Rounded to the nearest millisecond: 1042 becomes 1 and 1500 becomes 2.
        std::this_thread::sleep_for(std::chrono::milliseconds((microseconds + 500u) / 1000u));
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const auto target = start + std::chrono::microseconds(microseconds);
    if (microseconds > kMaxSpinUs) {
        // Waking early leaves room for a late wake-up. A delay of 5000 sleeps for about 3000
        // microseconds and spins through the last 2000.
        std::this_thread::sleep_until(target - std::chrono::microseconds(kMaxSpinUs));
    }
    while (std::chrono::steady_clock::now() < target) {
    }
}

void ControlRS::Report(const char* key) {
    if (ShowErrors) ShowExclamation(bridge_, LookupText(key));
}

// Ignores ShowErrors: failures to open or configure the port are told even when exchange errors
// are silenced.
void ControlRS::ReportAlways(const std::string& text) { ShowExclamation(bridge_, text); }

}  // namespace tavo::tools
