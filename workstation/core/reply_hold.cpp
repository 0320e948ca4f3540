#include "workstation/core/reply_hold.h"

#include <algorithm>

namespace tavo::core {
namespace {

// A sleep ends this much before the reply can be whole, a character at
// least: room for a wake-up that comes late, and for a device that hands
// bytes on a little after they crossed. The terminal wakes the control for
// the bytes after it.
constexpr double kMarginUs = 100;
// A shorter sleep is not worth its timer.
constexpr double kShortestSleepUs = 250;
// Waking for the next byte to sleep again afterwards pays only when the sleep
// skips at least this many bytes the terminal would otherwise look at.
constexpr double kFewestSkippedChars = 4;
// A reply that is not whole this long (and two characters) after its line
// time is overdue: what came of it is read, so that a refusal or a broken
// reply is not left waiting for bytes that never come.
constexpr double kOverdueUs = 5000;

}  // namespace

double ReplyHold::MarginUs() const { return std::max(charUs_, kMarginUs); }

HoldStep ReplyHold::First(std::size_t sent) const {
    const double us = static_cast<double>(sent + expected_) * charUs_ - MarginUs();
    if (us >= kShortestSleepUs) return {HoldStep::Sleep, us, 0};
    return Next(0, false);
}

HoldStep ReplyHold::Next(std::size_t waiting, bool fresh) const {
    const std::size_t rest = Missing() > waiting ? Missing() - waiting : 0;
    const double restUs = static_cast<double>(rest) * charUs_;
    const double overdueUs = restUs + kOverdueUs + 2 * charUs_;
    const double sleepUs = restUs - MarginUs();
    if (sleepUs < std::max(kShortestSleepUs, kFewestSkippedChars * charUs_))
        return {HoldStep::AwaitWhole, overdueUs, Missing()};
    if (fresh) return {HoldStep::Sleep, sleepUs, 0};
    return {HoldStep::AwaitNext, overdueUs, waiting + 1};
}

bool ReplyHold::Took(std::size_t bytes) {
    got_ += bytes;
    return got_ >= expected_;
}

}  // namespace tavo::core
