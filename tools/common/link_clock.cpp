/*
 * Supplies the steady clock behind the LinkClock interface through one object, built on first use
 * and shared by later callers.
 */
#include "tools/common/link_clock.h"

namespace tavo::tools {

LinkClock::~LinkClock() = default;

namespace {

class SteadyClock final : public LinkClock {
public:
    TimePoint Now() override { return std::chrono::steady_clock::now(); }
};

}  // namespace

LinkClock& SteadyLinkClock() {
    static SteadyClock clock;
    return clock;
}

}  // namespace tavo::tools
