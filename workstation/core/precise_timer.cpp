/*
 * Wraps a kernel timer descriptor as a single-shot timer whose expiry reaches the event loop as a
 * readable descriptor. Starting arms it, the notifier's read handler consumes the expiry, and the
 * active flag decides whether that expiry is still reported.
 */
#include "workstation/core/precise_timer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace tavo::core {
namespace {

bool Arm(int fd, std::chrono::microseconds after) {
    itimerspec spec {};
    const auto us = after.count() < 1 ? 1 : after.count();  // zero would disarm it
    spec.it_value.tv_sec = static_cast<time_t>(us / 1000000);
    // 2500000 us becomes 2 s and 500000000 ns; the remainder keeps the nanoseconds below one
    // second, as the kernel demands.
    spec.it_value.tv_nsec = static_cast<long>(us % 1000000) * 1000;
    return ::timerfd_settime(fd, 0, &spec, nullptr) == 0;
}

}  // namespace

PreciseTimer::PreciseTimer(QObject* parent) : QObject(parent) {
    fd_ = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (fd_ < 0) return;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { OnFired(); });
}

PreciseTimer::~PreciseTimer() {
    // The notifier goes first, so that it never watches a closed descriptor number.
    notifier_.reset();
    if (fd_ >= 0) ::close(fd_);
}

bool PreciseTimer::Start(std::chrono::microseconds after) {
    if (fd_ < 0) return false;
    active_ = Arm(fd_, after);
    return active_;
}

void PreciseTimer::Stop() {
    if (fd_ < 0 || !active_) return;
    active_ = false;
    // Setting the timer drops an expiry it counted and nobody read yet.
    const itimerspec off {};
    ::timerfd_settime(fd_, 0, &off, nullptr);
}

void PreciseTimer::OnFired() {
    std::uint64_t expiries = 0;
    const ssize_t n = ::read(fd_, &expiries, sizeof expiries);
    if (n != static_cast<ssize_t>(sizeof expiries) || !active_) return;  // stopped or started again meanwhile
    // Cleared before the signal, so that a slot which starts the timer again keeps its new active
    // state.
    active_ = false;
    emit Timeout();
}

}  // namespace tavo::core
