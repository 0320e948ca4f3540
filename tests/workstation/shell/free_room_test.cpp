#include "workstation/shell/free_room.h"

#include <gtest/gtest.h>

namespace tavo::shell {
namespace {

TEST(FreeRoomTest, TheWindowGoesWhereItKeepsMostOfItsSize) {
    const QSize wanted(648, 550), least(300, 200);
    const struct {
        const char* what;
        QSize area;
        std::vector<QRect> taken;
        QRect place;
    } cases[] = {
        // Three windows along the top, 733 x 280 together: the room below is
        // 1020 x 320 and takes 648 x 320; the one at the right, 287 wide, is
        // narrower than the least.
        {"a row of windows", {1020, 600}, {{0, 0, 240, 280}, {247, 0, 240, 280}, {493, 0, 240, 280}},
         {0, 280, 648, 320}},
        {"no window", {1020, 600}, {}, {0, 0, 648, 550}},
        // A column at the left: right of it 720 x 600 takes the whole size,
        // below there is none.
        {"a column of windows", {1020, 600}, {{0, 0, 300, 150}, {0, 150, 300, 450}}, {300, 0, 648, 550}},
        // Right 120 wide, below 180 high: neither takes 300 x 200, so the
        // bottom right corner, over the windows.
        {"no room", {1020, 600}, {{0, 0, 900, 420}}, {372, 50, 648, 550}},
        {"an area smaller than the window", {500, 400}, {{0, 0, 500, 400}}, {0, 0, 500, 400}},
    };
    for (const auto& c : cases) EXPECT_EQ(FreeRoomFor(c.area, c.taken, wanted, least), c.place) << c.what;
}

}  // namespace
}  // namespace tavo::shell
