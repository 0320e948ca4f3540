/*
 * Keeps one running estimate in microseconds, which starts at 0.
 */
#include "workstation/core/reply_lateness.h"

#include <algorithm>

namespace tavo::core {

void ReplyLateness::WholeAtHoldEnd() { us_ /= 2; }

void ReplyLateness::CameAfterHold(double lateUs, double charUs) {
    // Only a rise is capped at one character; a negative difference lowers the estimate by its
    // full quarter.
    const double step = std::min((lateUs - us_) / 4, charUs);
    us_ = std::clamp(us_ + step, 0.0, kMaxUs);
}

}  // namespace tavo::core
