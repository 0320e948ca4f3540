#include "workstation/core/serial_control.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>

#include "platform/ascii_case.h"

namespace tavo::core {
namespace {

using platform::Result;

std::string Trim(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

bool ToNumber(const std::string& s, long& v) {
    if (s.empty()) return false;
    char* end = nullptr;
    v = std::strtol(s.c_str(), &end, 10);
    return end != nullptr && *end == '\0' && s[0] >= '0' && s[0] <= '9';
}

// Time a write may take before it counts as stuck: the bytes' own line time
// twice over, plus two seconds for a port held by flow control.
int WriteTimeoutMs(std::size_t bytes, std::uint32_t baud) {
    const std::uint64_t lineMs = baud == 0 ? 0 : bytes * 10ull * 1000ull / baud;
    return static_cast<int>(2000 + 2 * lineMs);
}

// A refusal carries the message label that words it and the value the label
// names; the window that shows it words it in the user's language.
Result ControlError(int number, const std::string& label, const std::string& detail) {
    return Result::Fail(label, number, detail);
}

// The label that says why a device did not open, by the platform's reason.
const char* OpenFailureLabel(platform::SerialOpenFailure reason) {
    switch (reason) {
        case platform::SerialOpenFailure::NoDevice: return "LblPuertoNoExiste";
        case platform::SerialOpenFailure::NoPermission: return "LblPuertoSinPermiso";
        case platform::SerialOpenFailure::InUse: return "LblPuertoOcupado";
        case platform::SerialOpenFailure::NotSerial: return "LblPuertoNoSerie";
        case platform::SerialOpenFailure::SettingsRefused: return "LblPuertoParametros";
        case platform::SerialOpenFailure::Other: break;
    }
    return "LblPuertoNoAbre";
}

}  // namespace

bool ParseSerialSettings(const std::string& text, int handshaking, platform::SerialSettings& out) {
    std::string fields[4];
    std::size_t from = 0;
    for (int i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', from);
        if ((i < 3) == (comma == std::string::npos)) return false;  // exactly three commas
        fields[i] = Trim(text.substr(from, i < 3 ? comma - from : std::string::npos));
        from = comma + 1;
    }
    long baud = 0, data = 0, stop = 0;
    if (!ToNumber(fields[0], baud) || baud <= 0 || baud > 4000000) return false;
    if (fields[1].size() != 1 || std::string("nNeEoOmMsS").find(fields[1][0]) == std::string::npos) return false;
    if (!ToNumber(fields[2], data) || data < 5 || data > 8) return false;
    if (!ToNumber(fields[3], stop) || (stop != 1 && stop != 2)) return false;
    if (handshaking < 0 || handshaking > 3) return false;
    out.baud = static_cast<std::uint32_t>(baud);
    out.parity = platform::AsciiUpper(fields[1][0]);
    out.dataBits = static_cast<int>(data);
    out.stopBits = static_cast<int>(stop);
    out.handshaking = handshaking;
    return true;
}

SerialControl::SerialControl(QObject* parent) : QObject(parent) {
    connect(&hold_, &PreciseTimer::Timeout, this, [this] { OnHoldTimer(); });
}

SerialControl::~SerialControl() {
    notifier_.reset();
    port_.Close();
}

Result SerialControl::SetCommPort(short port) {
    if (port_.IsOpen()) return ControlError(kErrPortAlreadyOpen, "LblPuertoYaAbierto", port_.DevicePath());
    if (port < 1 || port > 99) return ControlError(kErrInvalidSettings, "LblPuertoNumeroNoValido", std::to_string(port));
    commPort_ = port;
    return Result::Ok();
}

Result SerialControl::Reconfigure(const std::string& settings, int handshaking) {
    platform::SerialSettings parsed;
    if (!ParseSerialSettings(settings, handshaking, parsed))
        return ControlError(kErrInvalidSettings, "LblParametrosNoValidos", settings);
    if (port_.IsOpen()) {
        DropHold();  // its character time is the old speed's
        if (Result r = port_.Configure(parsed); !r)
            return ControlError(kErrInvalidSettings, "LblPuertoParametros", port_.DevicePath());
    }
    return Result::Ok();
}

Result SerialControl::SetSettings(const std::string& s) {
    if (Result r = Reconfigure(s, handshaking_); !r) return r;
    settings_ = s;
    return Result::Ok();
}

Result SerialControl::SetHandshaking(int mode) {
    if (mode < 0 || mode > 3) return ControlError(kErrInvalidSettings, "LblFlujoNoValido", std::to_string(mode));
    if (Result r = Reconfigure(settings_, mode); !r) return r;
    handshaking_ = mode;
    return Result::Ok();
}

bool SerialControl::PortOpen() const { return port_.IsOpen(); }

platform::Result SerialControl::SetDTREnable(bool on) {
    if (!port_.IsOpen()) return ControlError(kErrPortNotOpen, "LblPuertoCerrado", {});
    return port_.SetDtr(on);
}

std::string SerialControl::DevicePath() const { return platform::SerialPortName(commPort_); }

Result SerialControl::SetPortOpen(bool open) {
    if (!open) {
        DropHold();
        notifier_.reset();
        port_.Close();
        received_.clear();
        return Result::Ok();
    }
    if (port_.IsOpen()) return ControlError(kErrPortAlreadyOpen, "LblPuertoYaAbierto", port_.DevicePath());
    platform::SerialSettings parsed;
    if (!ParseSerialSettings(settings_, handshaking_, parsed))
        return ControlError(kErrInvalidSettings, "LblParametrosNoValidos", settings_);
    if (Result r = port_.OpenCom(commPort_, parsed); !r) {
        const platform::SerialOpenFailure reason = platform::OpenFailureOf(r);
        // Another program holding the port is what the workstation knows as "port already open".
        const int number = reason == platform::SerialOpenFailure::InUse ? kErrPortAlreadyOpen : kErrPortOpenFailed;
        return ControlError(number, OpenFailureLabel(reason), DevicePath());
    }
    received_.clear();
    lostDevice_.clear();
    lineErrors_ = port_.LineErrors();
    notifier_ = std::make_unique<QSocketNotifier>(port_.Fd(), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnNotified(); });
    return Result::Ok();
}

int SerialControl::InBufferCount() const {
    return static_cast<int>(received_.size() + port_.InQueue());
}

void SerialControl::SetInBufferCount(int n) {
    if (n != 0) return;
    DropHold();
    received_.clear();
    if (port_.IsOpen()) port_.Purge(true, false);
}

std::string SerialControl::TakeWaiting() {
    DropHold();
    if (port_.IsOpen()) {
        if (Result r = port_.Read(received_, 1 << 16, 0); !r) OnDeviceError(r);
    }
    std::string waiting;
    waiting.swap(received_);
    return waiting;
}

int SerialControl::OutBufferCount() const { return static_cast<int>(port_.OutQueue()); }

void SerialControl::SetOutBufferCount(int n) {
    if (n == 0 && port_.IsOpen()) port_.Purge(false, true);
}

void SerialControl::SetRThreshold(int n) { rThreshold_ = n < 0 ? 0 : n; }

Result SerialControl::Output(const std::string& bytes) {
    if (!port_.IsOpen()) {
        if (!lostDevice_.empty()) return ControlError(kErrPortNotOpen, "LblPuertoPerdido", lostDevice_);
        return ControlError(kErrPortNotOpen, "LblPuertoCerrado", {});
    }
    Result r = port_.Write(bytes, WriteTimeoutMs(bytes.size(), port_.Settings().baud));
    if (!r) {
        if (r.errorNumber != EIO) return ControlError(kErrPortNotOpen, r.key, r.detail);
        OnDeviceError(r);
        return ControlError(kErrPortNotOpen, "LblPuertoPerdido", lostDevice_);
    }
    return Result::Ok();
}

std::string SerialControl::Input() {
    if (port_.IsOpen() && !inReceiveEvent_) {
        // Without receive events (RThreshold 0) the bytes are still in the port.
        if (Result r = port_.Read(received_, 1 << 16, 0); !r) OnDeviceError(r);
    }
    std::string out;
    if (inputLen_ > 0 && received_.size() > static_cast<std::size_t>(inputLen_)) {
        out = received_.substr(0, static_cast<std::size_t>(inputLen_));
        received_.erase(0, static_cast<std::size_t>(inputLen_));
    } else {
        out.swap(received_);
    }
    return out;
}

namespace {

std::chrono::microseconds Us(double us) { return std::chrono::microseconds(std::llround(us)); }

}  // namespace

void SerialControl::HoldReceive(std::size_t sent, std::size_t reply) {
    DropHold();
    const platform::SerialSettings& line = port_.Settings();
    if (!notifier_ || line.baud == 0 || reply == 0) return;
    const int bitsPerChar = 1 + line.dataBits + (line.parity == 'N' ? 0 : 1) + line.stopBits;
    held_ = ReplyHold(bitsPerChar * 1e6 / line.baud, reply);
    Follow(held_.First(sent));
}

void SerialControl::Follow(const HoldStep& step) {
    const bool sleep = step.kind == HoldStep::Sleep;
    if ((!sleep && !port_.SetReadMinimum(step.count)) || !hold_.Start(Us(step.us))) {
        DropHold();
        return;
    }
    holdPhase_ = sleep ? HoldPhase::Sleeping : HoldPhase::Awaiting;
    awaited_ = step;
    notifier_->setEnabled(!sleep);
}

void SerialControl::OnHoldTimer() {
    if (holdPhase_ == HoldPhase::Sleeping) Follow(held_.Next(port_.InQueue(), false));
    else if (holdPhase_ == HoldPhase::Awaiting) OnReadable(ReadFrom::Overdue);
}

void SerialControl::OnNotified() {
    if (holdPhase_ == HoldPhase::Awaiting && awaited_.kind == HoldStep::AwaitNext) {
        // Told how far the reply is, without reading a piece of it. A port
        // that woke the control with fewer bytes has hung up: the read says so.
        const std::size_t waiting = port_.InQueue();
        if (waiting >= awaited_.count) {
            Follow(held_.Next(waiting, true));
            return;
        }
    }
    OnReadable(ReadFrom::Notifier);
}

void SerialControl::NoteHeldBytes(std::size_t bytes, ReadFrom from) {
    if (holdPhase_ == HoldPhase::None) return;
    if (held_.Took(bytes)) {
        EndHold();
    } else if (bytes > 0) {
        // A piece: more than a terminal counts at once, what an overdue
        // reply sent so far, or the first bytes after a pause. The port was
        // emptied just now.
        Follow(held_.Next(0, from == ReadFrom::Notifier));
    } else if (from == ReadFrom::Overdue) {
        // Nothing has come for a while: the next byte wakes the control.
        hold_.Stop();
        holdPhase_ = HoldPhase::Listening;
        SettleReadMinimum();
    }
}

void SerialControl::EndHold() {
    if (holdPhase_ == HoldPhase::None) return;
    holdPhase_ = HoldPhase::None;
    hold_.Stop();
    if (notifier_) notifier_->setEnabled(true);
}

void SerialControl::DropHold() {
    EndHold();
    if (!inReceiveEvent_) SettleReadMinimum();
}

// Changing the count is no free call: some USB adapters' drivers pass every
// change of the settings on to the device. It changes only when the port is
// watched again for a count other than the last.
void SerialControl::SettleReadMinimum() {
    if (!port_.IsOpen() || holdPhase_ == HoldPhase::Sleeping || holdPhase_ == HoldPhase::Awaiting) return;
    if (!port_.SetReadMinimum(0)) EndHold();  // a device gone: the next read says so
}

void SerialControl::Raise(int event) {
    commEvent_ = event;
    emit OnComm();
}

void SerialControl::OnReadable(ReadFrom from) {
    if (!port_.IsOpen()) return;
    const std::size_t before = received_.size();
    Result r = port_.Read(received_, 1 << 16, 0);
    ReportLineErrors();
    if (!r) {
        OnDeviceError(r);
        return;
    }
    // Before the event: its handler may send the next telegram and hold again.
    NoteHeldBytes(received_.size() - before, from);
    if (received_.size() > before && rThreshold_ > 0 && received_.size() >= static_cast<std::size_t>(rThreshold_)) {
        inReceiveEvent_ = true;
        Raise(comEvReceive);
        inReceiveEvent_ = false;
    }
    SettleReadMinimum();
}

void SerialControl::ReportLineErrors() {
    const platform::SerialLineErrors now = port_.LineErrors();
    const platform::SerialLineErrors was = lineErrors_;
    lineErrors_ = now;
    if (now.breaks != was.breaks) Raise(comEventBreak);
    if (now.framing != was.framing) Raise(comEventFrame);
    if (now.overrun != was.overrun) Raise(comEventOverrun);
    if (now.bufferOverrun != was.bufferOverrun) Raise(comEventRxOver);
    if (now.parity != was.parity) Raise(comEventRxParity);
}

// A device that went away would keep the notifier firing; the port is closed
// so that nothing spins, and writes then fail with the reason.
void SerialControl::OnDeviceError(const Result&) {
    lostDevice_ = port_.DevicePath();
    DropHold();
    notifier_.reset();
    port_.Close();
}

}  // namespace tavo::core
