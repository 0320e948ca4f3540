#include "tools/common/link_timing.h"

#include <gtest/gtest.h>

namespace tavo::tools {
namespace {

TEST(LinkTiming, DerivesCharacterTimeAndTimeoutsFromBaudRate) {
    struct Case {
        std::uint32_t baud;
        std::int32_t interChar;
        std::uint32_t charUs;
        int intervalMs;
        int writeMultiplierMs;
    };
    const Case cases[] = {
        {9600, -1, 1250, 4, 2},
        {38400, -1, 312, 1, 0},   // no write time-out from 38400 on
        {57600, -1, 208, 0, 0},   // no inter-character limit either
        {115200, -1, 104, 0, 0},
        {300, -1, 40000, 133, 64},
        {38400, 5, 312, 5, 0},    // an explicit inter-character time-out stands
        {12000001, -1, 1, 0, 0},  // never below one microsecond
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharTimeUs(c.baud), c.charUs) << c.baud;
        const LinkTimeouts t = DeriveTimeouts(c.baud, 300, c.interChar);
        EXPECT_EQ(t.readIntervalMs, c.intervalMs) << c.baud;
        EXPECT_EQ(t.readTotalConstantMs, 300) << c.baud;
        EXPECT_EQ(t.writeTotalMultiplierMs, c.writeMultiplierMs) << c.baud;
    }
}

}  // namespace
}  // namespace tavo::tools
