#pragma once
// Waiting in tests for what the event loop delivers: replies through the
// receive event, timer time-outs, window updates.
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

namespace tavo::testing_support {

// Runs the event loop until the condition holds or the time is up. The
// loop blocks between looks (processEvents with a time limit would spin).
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

// Lets the event loop run for a while (to show that nothing happens).
inline void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace tavo::testing_support
