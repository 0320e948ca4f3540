/*
 * Checks the arithmetic of ComputeMonitorLayout, which turns the client and outer sizes of a
 * monitoring window into positions and sizes for its parts. The cases narrow the window step by
 * step to show which part gives up room first, then cover the second list and the lower limits of
 * the window.
 */
#include "workstation/monitor/monitor_layout.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

// Client width that puts TRegDown's left at `left` with the design widths:
// left = W - 240 - 555 - 15 - 555 - 1.
long WidthForFirstLeft(long left) { return left + 240 + 555 + 15 + 555 + 1; }

// The version box shrinks first, then the program box, then the model box, each down to 150; after
// that the row itself moves left. At 2000 the version box is at 150 and the program box gets 2000
// - 150 - 1215 = 635. At 500 three boxes of 150 leave a left edge of 50.
TEST(MonitorLayoutTest, InformationBoxesGiveWayInTurn) {
    struct Case {
        // At 3300 the version box stops at 825 and leaves a gap; in the narrower cases it ends
        // exactly at this edge, as in 2460 + 540 = 3000.
        long firstLeft;
        long modelLeft, modelWidth, programLeft, programWidth, versionLeft, versionWidth;
    } cases[] = {
        {3300, 345, 870, 1215, 1245, 2460, 825},
        {3000, 345, 870, 1215, 1245, 2460, 540},
        {2000, 345, 870, 1215, 635, 1850, 150},
        {1000, 345, 355, 700, 150, 850, 150},
        {500, 50, 150, 200, 150, 350, 150},
    };
    for (const Case& c : cases) {
        MonitorSizes sizes;
        sizes.clientWidth = WidthForFirstLeft(c.firstLeft);
        sizes.clientHeight = 3000;
        sizes.outerWidth = sizes.clientWidth + 120;
        const MonitorLayout l = ComputeMonitorLayout(sizes);
        EXPECT_EQ(l.firstLeft, c.firstLeft);
        EXPECT_EQ(l.model.left, c.modelLeft) << c.firstLeft;
        EXPECT_EQ(l.model.width, c.modelWidth) << c.firstLeft;
        EXPECT_EQ(l.program.left, c.programLeft) << c.firstLeft;
        EXPECT_EQ(l.program.width, c.programWidth) << c.firstLeft;
        EXPECT_EQ(l.version.left, c.versionLeft) << c.firstLeft;
        EXPECT_EQ(l.version.width, c.versionWidth) << c.firstLeft;
    }
}

TEST(MonitorLayoutTest, TheSecondListTakesHalfTheWidth) {
    MonitorSizes sizes;
    sizes.clientWidth = 4000;
    sizes.clientHeight = 3000;
    sizes.outerWidth = 4100;
    sizes.auxVisible = true;
    MonitorLayout l = ComputeMonitorLayout(sizes);
    EXPECT_EQ(l.list.width, 2000);
    EXPECT_EQ(l.auxList.width, 2000);
    // The second list starts 10 to the right of the half, so 2000 becomes 2010.
    EXPECT_EQ(l.auxList.left, 2010);
    EXPECT_EQ(l.auxList.height, 3000 - 285);
    EXPECT_EQ(l.listColumns, 2);
    sizes.clientWidth = 2100;
    l = ComputeMonitorLayout(sizes);
    EXPECT_EQ(l.list.width, 1050);
    // The columns follow the width of the list: 2000 holds two, 1050 only one.
    EXPECT_EQ(l.listColumns, 1);
}

TEST(MonitorLayoutTest, AWindowNeverGetsSmallerThanItsTopRow) {
    MonitorSizes sizes;
    sizes.clientWidth = 2000;
    sizes.clientHeight = 200;
    sizes.outerWidth = 2100;
    const MonitorLayout l = ComputeMonitorLayout(sizes);
    EXPECT_EQ(l.minOuterWidth, 2282);
    EXPECT_EQ(l.outerHeight, 690);
    // With a client height of only 200 the label stops at 0 instead of going negative, and the
    // outer height is raised to 690.
    EXPECT_EQ(l.errorLabel.height, 0);
}

}  // namespace
}  // namespace tavo::monitor
