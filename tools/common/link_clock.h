#pragma once
// The clock by which the link measures waits of whole seconds (the timed
// request's deadline). Tests put in a clock that runs faster than the wall.
#include <chrono>

namespace tavo::tools {

class LinkClock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~LinkClock();
    virtual TimePoint Now() = 0;
};

// The monotonic system clock.
LinkClock& SteadyLinkClock();

}  // namespace tavo::tools
