/*
 * Tests the made-up motion of a demo controller's registers at two levels. DemoValue is called
 * directly with a time in seconds and must give the raw 32-bit value worked out by hand, or no
 * value for banks that stand still. A Controller is then built with moving on or off and read
 * through Answer and Get at instants counted from start_, so no test has to sleep. Where a written
 * value must win over the motion, Set comes before the reads.
 */
#include "testing/simulator/demo_motion.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <set>

#include "testing/simulator/controller.h"

namespace tavo::simulator {
namespace {

using std::chrono::milliseconds;

struct Motion {
    const char* bank;
    ValueKind kind;
    int index;
    double seconds;
    std::uint32_t value;
};

// Worked from the stated motions: counter i climbs 1 + i%4 a second from
// 100*i; integer i climbs 2*(1 + i%5) a second from 125*i, wrapping at 1000;
// relay i has a period of 1 + i%8 seconds and starts on when i%3 is odd.
TEST(DemoMotion, CountersRampsAndRelaysFollowTheirOwnPace) {
    // Fractions are dropped, so counter 0 reads 2 at 2.5 seconds. A relay's period is the time
    // between two switches, not a full on-off cycle: relay 0 is off at 0.5, on at 1.5 and off
    // again at 2.5. At exactly 2.0 relay 1, with its period of 2 seconds, has already switched.
    const Motion table[] = {
        {"CNT", ValueKind::Word, 0, 0.0, 0},
        {"CNT", ValueKind::Word, 0, 2.5, 2},
        {"CNT", ValueKind::Word, 1, 3.0, 106},          // 100 + 2*3
        {"CNT", ValueKind::Word, 3, 9999.0, 296},  // 300 + 4*9999 = 40296, wrapped at 10000
        {"REG_INTEGERS", ValueKind::Word, 0, 1.0, 2},
        {"REG_INTEGERS", ValueKind::Word, 4, 10.0, 600},  // 500 + 10*10
        {"REG_INTEGERS", ValueKind::Word, 7, 100.0, 475},  // 875 + 6*100 = 1475, wrapped
        {"REG_RELAYS", ValueKind::Bit, 0, 0.5, 0x00},
        {"REG_RELAYS", ValueKind::Bit, 0, 1.5, 0xFF},
        {"REG_RELAYS", ValueKind::Bit, 0, 2.5, 0x00},
        {"REG_RELAYS", ValueKind::Bit, 1, 0.0, 0xFF},  // 1 % 3 = 1: starts on
        {"REG_RELAYS", ValueKind::Bit, 1, 2.0, 0x00},
    };
    for (const Motion& m : table) {
        SCOPED_TRACE(std::string(m.bank) + " " + std::to_string(m.index) + " at " + std::to_string(m.seconds));
        EXPECT_EQ(DemoValue(m.bank, m.kind, m.index, m.seconds), std::optional<std::uint32_t>(m.value));
    }
}

TEST(DemoMotion, StoredMemoryAndPanelBanksHoldStill) {
    for (const char* bank : {"REG_EEPROMI", "REG_EEPROMF", "ERROR_RELAYS", "LEDS", "EXPANSION_SLOTS", "CARD0"}) {
        SCOPED_TRACE(bank);
        // The optional itself must be empty here; a value of zero would fail too.
        EXPECT_FALSE(DemoValue(bank, ValueKind::Word, 0, 12.0));
        EXPECT_FALSE(DemoValue(bank, ValueKind::Bit, 0, 12.0));
        EXPECT_FALSE(DemoValue(bank, ValueKind::Float, 0, 12.0));
    }
}

TEST(DemoMotion, FloatsSwingAroundTwentyInHundredths) {
    std::set<std::uint32_t> seen;
    for (int s = 0; s < 20; ++s) {
        const auto bits = DemoValue("REG_FLOATS", ValueKind::Float, 0, s);
        ASSERT_TRUE(bits);
        float value = 0;
        // The value arrives as raw bits, so it is copied into a float of the same size; a
        // conversion would take the bits for an integer.
        std::memcpy(&value, &*bits, sizeof value);
        EXPECT_GE(value, 15.0f);
        EXPECT_LE(value, 25.0f);
        seen.insert(*bits);
    }
    // More than ten patterns in twenty samples rule out a constant or a flip between two values.
    EXPECT_GT(seen.size(), 10u);
}

class MovingControllerTest : public ::testing::Test {
protected:
    static ControllerConfig Config(bool moving) {
        ControllerConfig c;
        c.moving = moving;
        return c;
    }
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

TEST_F(MovingControllerTest, ADemoControllerAnswersValuesThatChangeWithTime) {
    Controller controller(Config(true), *FindModel("36"));
    // Counters 300-301 of peripheral 05; checksum 05+17+01+2C+02 = 4B.
    const std::string request = "/05" "17" "012C" "02" "4B;";
    const auto early = controller.Answer(request, start_ + milliseconds(100));
    const auto later = controller.Answer(request, start_ + milliseconds(5100));
    ASSERT_TRUE(early && later);
    EXPECT_NE(*early, *later);
    // Counter 300 climbs 1 + 300%4 = 1 a second, so reads 5000 ms apart differ by 5 whatever
    // fraction is dropped. Its start, 100*300, wraps to 0, well away from the next wrap.
    EXPECT_EQ(controller.Get("CNT", 300, start_ + milliseconds(5100)).value_or(0) -
                  controller.Get("CNT", 300, start_ + milliseconds(100)).value_or(0),
              5u);
}

TEST_F(MovingControllerTest, AWrittenRegisterHoldsStillWhileTheOthersMove) {
    Controller controller(Config(true), *FindModel("36"));
    // A ramp stays below 1000, so 1234 can come from Set alone.
    ASSERT_TRUE(controller.Set("REG_INTEGERS", 2, 1234));
    for (int s : {1, 7, 60}) {
        EXPECT_EQ(controller.Get("REG_INTEGERS", 2, start_ + std::chrono::seconds(s)), std::optional<std::uint32_t>(1234));
    }
    // Register 3 climbs 8 a second: 59 seconds make 472, a difference the wrap at 1000 cannot
    // hide.
    EXPECT_NE(controller.Get("REG_INTEGERS", 3, start_ + std::chrono::seconds(1)),
              controller.Get("REG_INTEGERS", 3, start_ + std::chrono::seconds(60)));
}

TEST_F(MovingControllerTest, WithoutDemoEveryRegisterStaysAtZero) {
    Controller controller(Config(false), *FindModel("36"));
    for (const auto& [bank, reg] : {std::pair<const char*, int>{"CNT", 300}, {"REG_INTEGERS", 5}, {"REG_RELAYS", 3},
                                    {"REG_FLOATS", 1}, {"IN_AD", 500}}) {
        SCOPED_TRACE(bank);
        // The zero must be present: an empty optional, as for an unknown register, would fail.
        EXPECT_EQ(controller.Get(bank, reg, start_ + std::chrono::seconds(42)), std::optional<std::uint32_t>(0));
    }
}

}  // namespace
}  // namespace tavo::simulator
