#include "platform/twips.h"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

struct TwipsCase {
    long twips;
    int pixels;
};

// Worked by hand: pixels = twips / 15 to the nearest whole number.
const TwipsCase kCases[] = {
    {0, 0},       {7, 0},       // 0.47 -> 0
    {8, 1},       // 0.53 -> 1
    {3700, 247},  // 246.67 -> 247 (truncating gave 246, written back as 3690)
    {7400, 493},  // 493.33 -> 493
    {4200, 280},  // exact
    {-7, 0},      // -0.47 -> 0
    {-8, -1},     // -0.53 -> -1
    {-3700, -247},
};

TEST(TwipsTest, RoundsToTheNearestPixel) {
    for (const TwipsCase& c : kCases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
}

TEST(TwipsTest, KeepsGivenTwipsWhileThePixelsAgree) {
    EXPECT_EQ(KeptTwips(3700, 247), 3700);
    EXPECT_EQ(KeptTwips(7400, 493), 7400);
    // Moved by one pixel: the new place in whole pixels.
    EXPECT_EQ(KeptTwips(3700, 248), 3720);
    EXPECT_EQ(KeptTwips(3700, 246), 3690);
}

}  // namespace
}  // namespace tavo::platform
