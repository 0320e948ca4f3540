// The microsecond timer on the event loop.
#include "workstation/core/precise_timer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "tests/support/event_loop_wait.h"

namespace tavo::core {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::RunEventsFor;
using testing_support::WaitUntil;

TEST(PreciseTimerTest, FiresOnceNoSoonerThanAsked) {
    PreciseTimer timer;
    int fired = 0;
    // Taken inside the handler, so that the delay until the waiting test wakes up is not counted.
    Clock::time_point at;
    QObject::connect(&timer, &PreciseTimer::Timeout, [&] {
        ++fired;
        at = Clock::now();
    });
    // Read before Start: the measured span can come out longer than the timer's own, but not
    // shorter.
    const auto from = Clock::now();
    ASSERT_TRUE(timer.Start(1500us));
    EXPECT_TRUE(timer.IsActive());
    ASSERT_TRUE(WaitUntil([&] { return fired > 0; }, 2000));
    EXPECT_GE(at - from, 1500us);
    EXPECT_FALSE(timer.IsActive());
    // Runs the loop for twenty times the interval, which would show a timer that repeats.
    RunEventsFor(30);
    EXPECT_EQ(fired, 1);
}

TEST(PreciseTimerTest, StoppedOrStartedAgainItFiresOnlyForTheLastStart) {
    PreciseTimer timer;
    int fired = 0;
    QObject::connect(&timer, &PreciseTimer::Timeout, [&] { ++fired; });
    ASSERT_TRUE(timer.Start(200us));
    timer.Stop();
    // Far beyond the 200 microseconds, so a stop that failed to take hold would show as a firing.
    RunEventsFor(30);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(timer.IsActive());

    // Expired but not yet seen by the loop: a new start replaces it.
    ASSERT_TRUE(timer.Start(1us));
    // Sleeping blocks the thread without running events, so the 1 microsecond start expires
    // unseen.
    std::this_thread::sleep_for(2ms);
    const auto from = Clock::now();
    ASSERT_TRUE(timer.Start(20ms));
    ASSERT_TRUE(WaitUntil([&] { return fired > 0; }, 2000));
    // A left-over expiry would have fired at once, well before 20 ms.
    EXPECT_GE(Clock::now() - from, 20ms);
    RunEventsFor(40);
    // Counted after a further wait, to catch the replaced start firing late.
    EXPECT_EQ(fired, 1);
}

}  // namespace
}  // namespace tavo::core
