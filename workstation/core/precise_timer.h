#pragma once
// A single-shot timer to the microsecond, on the event loop. The loop's own
// timers count whole milliseconds, eleven characters on a 115200 baud line:
// a wait that must end a character before a reply does is timed by the
// kernel instead (a timer descriptor the loop watches like the port).
#include <QObject>
#include <QSocketNotifier>
#include <chrono>
#include <memory>

namespace tavo::core {

class PreciseTimer : public QObject {
    Q_OBJECT
public:
    explicit PreciseTimer(QObject* parent = nullptr);
    ~PreciseTimer() override;
    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    // Starts again from now; false when the system gave no timer, and then
    // nothing will fire.
    bool Start(std::chrono::microseconds after);
    void Stop();
    bool IsActive() const { return active_; }

signals:
    void Timeout();

private:
    void OnFired();

    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    bool active_ = false;
};

}  // namespace tavo::core
