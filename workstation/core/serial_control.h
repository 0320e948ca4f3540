#pragma once
// The workstation's event-driven serial control: the properties and the one
// receive event through which the link engine reaches the line. Built on the
// platform SerialPort; the receive event comes from a QSocketNotifier on the
// Qt event loop, so it runs on the user-interface thread. Line errors the
// driver counts (break, framing, overrun, parity) are raised as their events
// after each read. A device that goes away while open (a USB adapter pulled
// out) closes the port: PortOpen() turns false and Output() fails with the
// reason, so nothing waits on a dead line. Refusals and failures carry the
// message label that words them (and the value it names), never a text: the
// windows that show them word them in the user's language (FailureText).
#include <QObject>
#include <QSocketNotifier>
#include <cstddef>
#include <memory>
#include <string>

#include "platform/result.h"
#include "platform/serial_port.h"
#include "workstation/core/precise_timer.h"
#include "workstation/core/reply_hold.h"

namespace tavo::core {

// CommEvent codes.
enum CommEventCode : int {
    comEvSend = 1, comEvReceive = 2, comEvCTS = 3, comEvDSR = 4, comEvCD = 5, comEvRing = 6, comEvEOF = 7,
    comEventBreak = 1001, comEventCTSTO = 1002, comEventDSRTO = 1003, comEventFrame = 1004,
    comEventOverrun = 1006, comEventCDTO = 1007, comEventRxOver = 1008, comEventRxParity = 1009,
    comEventTxFull = 1010, comEventDCB = 1011
};

// Error numbers of the control.
constexpr int kErrPortAlreadyOpen = 8005;
constexpr int kErrPortOpenFailed = 8002;
constexpr int kErrInvalidSettings = 380;
constexpr int kErrPortNotOpen = 8012;

class SerialControl : public QObject {
    Q_OBJECT
public:
    explicit SerialControl(QObject* parent = nullptr);
    ~SerialControl() override;

    short CommPort() const { return commPort_; }
    platform::Result SetCommPort(short port);          // refused while open
    const std::string& Settings() const { return settings_; }
    platform::Result SetSettings(const std::string& s); // "9600,n,7,1"; kept exactly as set
    int Handshaking() const { return handshaking_; }
    platform::Result SetHandshaking(int mode);          // 0..3

    bool PortOpen() const;
    // true opens (kErrPortAlreadyOpen when already open), false closes.
    platform::Result SetPortOpen(bool open);

    int InBufferCount() const;
    void SetInBufferCount(int n);   // 0 empties the receive buffer
    // Empties the receive buffer by reading it: what was waiting, for a
    // last look before it is thrown away. Nothing can arrive between the
    // look and the emptying, as it could around a purge.
    std::string TakeWaiting();
    int OutBufferCount() const;
    void SetOutBufferCount(int n);  // 0 empties the transmit buffer
    int InputLen() const { return inputLen_; }
    void SetInputLen(int n) { inputLen_ = n; }
    int RThreshold() const { return rThreshold_; }
    void SetRThreshold(int n);
    int SThreshold() const { return sThreshold_; }
    void SetSThreshold(int n) { sThreshold_ = n; }

    // Sends the bytes as they are; kErrPortNotOpen when the port is closed
    // or the device went away.
    platform::Result Output(const std::string& bytes);
    // Returns and removes the waiting bytes (at most InputLen when it is not 0).
    std::string Input();
    // Nothing can come of the telegram just sent (`sent` bytes) and the
    // reply it is known to get (`reply` bytes) faster than the line carries
    // them: the control sleeps while they cross, and near the end lets the
    // terminal wake it once, when the reply is whole, instead of for every
    // byte (ReplyHold). A reply that stops short (a refusal, a broken reply)
    // is read once it is overdue; one that comes late or in pieces is read
    // whole all the same. Emptying the receive buffer, closing the port or
    // another hold ends it.
    void HoldReceive(std::size_t sent, std::size_t reply);

    int CommEvent() const { return commEvent_; }
    // The DTR line of the open port (refused quietly on a pseudo-terminal).
    platform::Result SetDTREnable(bool on);

    // The device path the port number maps to (for messages).
    std::string DevicePath() const;

signals:
    // The control's event: CommEvent() tells which.
    void OnComm();

private:
    // (implementation detail)
    enum class ReadFrom { Notifier, Overdue };
    void OnNotified();
    void OnReadable(ReadFrom from = ReadFrom::Notifier);
    void OnHoldTimer();
    void Follow(const HoldStep& step);
    void NoteHeldBytes(std::size_t bytes, ReadFrom from);
    void OnDeviceError(const platform::Result& failure);
    void ReportLineErrors();
    void Raise(int event);
    void EndHold();   // the reply is whole or no longer awaited
    void DropHold();  // ended, and every byte wakes the control again
    void SettleReadMinimum();
    platform::Result Reconfigure(const std::string& settings, int handshaking);

    platform::SerialPort port_;
    std::unique_ptr<QSocketNotifier> notifier_;
    PreciseTimer hold_;
    // The reply a hold awaits, until it is whole.
    enum class HoldPhase {
        None,
        Sleeping,   // the port is not watched until the timer
        Awaiting,   // the terminal wakes the control (`awaited_`); overdue at the timer
        Listening,  // overdue with nothing new: every byte wakes the control
    };
    HoldPhase holdPhase_ = HoldPhase::None;
    HoldStep awaited_;
    ReplyHold held_;
    // Set while the receive event runs for bytes just read: the port was
    // emptied a moment ago, Input() need not ask it again; and the
    // terminal's count is settled when the event is over, so that a reply
    // read whole and the next telegram held for one of the same length
    // leave it as it is.
    bool inReceiveEvent_ = false;
    std::string received_;
    short commPort_ = 1;
    std::string settings_ = "9600,n,7,1";
    int handshaking_ = 0;
    int inputLen_ = 0;
    int rThreshold_ = 0;
    int sThreshold_ = 0;
    int commEvent_ = 0;
    platform::SerialLineErrors lineErrors_;
    std::string lostDevice_;  // the device that went away while open; empty otherwise
};

// Parses a settings text "9600,n,7,1" into line settings; false when malformed.
bool ParseSerialSettings(const std::string& text, int handshaking, platform::SerialSettings& out);

}  // namespace tavo::core
