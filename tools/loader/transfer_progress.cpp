/*
 * Turns the number of acknowledged records and the caller's times into display updates. Start
 * resets the state, Partial compares each call with the last refresh to decide whether the bar and
 * the estimate move, and RestartClock shifts only the base of the speed measurement, leaving the
 * bar where it is.
 */
#include "tools/loader/transfer_progress.h"

#include <algorithm>

namespace tavo::loader {

void TransferProgress::Start(int recordCount, std::int64_t nowMs) {
    count_ = std::max(recordCount, 0);
    startMs_ = lastRefreshMs_ = nowMs;
    startIndex_ = 0;
    shownPermille_ = 0;
}

void TransferProgress::RestartClock(std::int64_t nowMs, int recordIndex) {
    startMs_ = nowMs;
    startIndex_ = recordIndex;
}

ProgressUpdate TransferProgress::Partial(int recordIndex, std::int64_t nowMs) {
    ProgressUpdate update;
    // The record about to go is shown; never more than the records there are.
    update.recordNumber = std::min(recordIndex + 1, count_);
    update.recordCount = count_;
    if (count_ <= 0) return update;
    const int permille = static_cast<int>(
        std::min<std::int64_t>(static_cast<std::int64_t>(update.recordNumber) * 1000 / count_, 1000));
    if (nowMs - lastRefreshMs_ <= 1000 && permille <= shownPermille_ + 100) return update;
    lastRefreshMs_ = nowMs;
    const std::int64_t elapsed = nowMs - startMs_;
    const int done = recordIndex - startIndex_;
    // The rate counts only the records since the clock's base, and these tests keep it above zero
    // before the division. With 200 records, index 50 and 10 s since a start at index 0, it is 5
    // per second, so the 149 left give 29 s.
    if (permille > 50 && elapsed > 0 && done > 0) {
        const double rate = static_cast<double>(done) / static_cast<double>(elapsed) * 1000.0;
        const double remaining = std::max(0, count_ - recordIndex - 1) / rate;
        const int s = static_cast<int>(remaining);
        TimeLeft left;
        if (remaining > 60) {
            left.minutes = true;
            left.first = s / 60;
            left.second = s % 60;
        } else {
            left.first = s;
        }
        update.timeLeft = left;
    }
    update.permille = permille;
    shownPermille_ = permille;
    return update;
}

ProgressUpdate TransferProgress::Final() {
    ProgressUpdate update;
    update.recordNumber = count_;
    update.recordCount = count_;
    update.permille = 1000;
    update.timeLeft = TimeLeft{};
    shownPermille_ = 1000;
    return update;
}

}  // namespace tavo::loader
