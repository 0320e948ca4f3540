/*
 * Checks the geometry that LayOutEditor computes from the client size and from which parts are
 * visible. Space is handed out from the top: the toolbar, then the help panel, then the panes,
 * which take what is left. The function returns positions and leaves moving the controls to its
 * caller, so the tests need no window.
 */
#include "workstation/shell/editor_layout.h"

#include <gtest/gtest.h>

namespace tavo::shell {
namespace {

// The other inputs keep their defaults: the toolbar is shown, the help panel and the secondary
// pane are not.
EditorLayoutInput Client(long width, long height) {
    EditorLayoutInput in;
    in.clientWidth = width;
    in.clientHeight = height;
    return in;
}

TEST(EditorLayoutTest, PanesFillTheRoomUnderTheToolbarOrTheWholeClient) {
    EditorLayoutInput in = Client(12000, 9000);
    EditorLayout out = LayOutEditor(in);
    EXPECT_EQ(out.main.top, 360);
    EXPECT_EQ(out.main.height, 8640);
    EXPECT_EQ(out.main.width, 12000);
    in.toolbarVisible = false;
    out = LayOutEditor(in);
    EXPECT_EQ(out.main.top, 0);
    EXPECT_EQ(out.main.height, 9000);

    in.subVisible = true;
    out = LayOutEditor(in);
    EXPECT_EQ(out.main.width, 7800);  // 65 % of 12000
    // The secondary pane starts 10 units after the main one: 7800 + 10.
    EXPECT_EQ(out.sub.left, 7810);
    EXPECT_EQ(out.sub.width, 4200);
    EXPECT_EQ(out.sub.height, out.main.height);
}

TEST(EditorLayoutTest, HelpPanelFollowsItsLastCaptionAndTakesAtMostHalfTheRoom) {
    struct Case {
        const char* name;
        long height;
        // Captions not listed in a case are false, so {true} means that just the first label has
        // text.
        std::array<bool, kHelpLabelCount> captions;
        long panel;            // panel height
        int lastShown;         // highest label left visible
        long lastLabelHeight;  // its height
    } cases[] = {
        // 300 x 0 + 570
        {"heading only", 9000, {true}, 570, 0, 315},
        // 300 x 10 + 570
        {"all eleven", 9000, {true, true, true, true, true, true, true, true, true, true, true}, 3570, 10, 315},
        // an emptied line between hides itself; the height follows line 4: 300 x 4 + 570
        {"gap", 9000, {true, true, false, true, true}, 1770, 4, 315},
        // room 3000 - 360 = 2640, half 1320: line 4 starts at 1350 > 1270 and goes;
        // line 3 (1050) ends at 1365 > 1270 and is cut to 1270 - 1050 = 220
        {"cut", 3000, {true, true, true, true, true, true, true, true, true, true, true}, 1320, 3, 220},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorLayoutInput in = Client(12000, c.height);
        in.helpVisible = true;
        in.helpCaptionSet = c.captions;
        const EditorLayout out = LayOutEditor(in);
        EXPECT_EQ(out.help.top, 360);
        EXPECT_EQ(out.help.height, c.panel);
        // The main pane begins where the panel ends. In the "cut" case that is 360 + 1320 = 1680,
        // which leaves 3000 - 1680 = 1320 for the pane.
        EXPECT_EQ(out.main.top, 360 + c.panel);
        EXPECT_EQ(out.main.height, c.height - 360 - c.panel);
        // Looks for the highest visible index instead of counting, because an empty label may lie
        // between visible ones.
        int last = -1;
        for (int i = 0; i < kHelpLabelCount; ++i) {
            if (out.labelVisible[i]) last = i;
        }
        EXPECT_EQ(last, c.lastShown);
        EXPECT_EQ(out.labelHeight[c.lastShown], c.lastLabelHeight);
        EXPECT_EQ(out.labelWidth, 12000 - 60 - 50);
    }
    EditorLayoutInput gap = Client(12000, 9000);
    gap.helpVisible = true;
    gap.helpCaptionSet = {true, true, false, true};
    // An empty label is hidden even though the one below it is shown; it still takes up its line.
    EXPECT_FALSE(LayOutEditor(gap).labelVisible[2]);
}

TEST(EditorLayoutTest, AClientLowerThanTheToolbarGrowsTheWindowAndLeavesThePanesNoHeight) {
    // The toolbar needs 360 and the client has 200, so the window must grow by 160. The pane
    // height is held at 0 instead of turning negative.
    const EditorLayout out = LayOutEditor(Client(12000, 200));
    EXPECT_EQ(out.growWindowBy, 160);
    EXPECT_EQ(out.main.height, 0);
}

}  // namespace
}  // namespace tavo::shell
