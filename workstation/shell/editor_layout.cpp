/*
 * Divides the client area from top to bottom: toolbar, help panel, then the panes, which get the
 * height that is left. Each step takes its share from room, so the order matters.
 */
#include "workstation/shell/editor_layout.h"

#include <cmath>

namespace tavo::shell {

EditorLayout LayOutEditor(const EditorLayoutInput& in) {
    EditorLayout out;
    long help = 0;
    if (in.helpVisible) {
        // The height follows the last line with a caption, not their count:
        // an emptied line in between only hides itself.
        int last = 0;
        for (int i = 0; i < kHelpLabelCount; ++i) {
            out.labelVisible[i] = in.helpCaptionSet[i];
            if (in.helpCaptionSet[i]) last = i;
        }
        help = kHelpLineStep * last + kHelpPanelBase;
    }
    const long top = in.toolbarVisible ? in.toolbarHeight : 0;
    long room = in.clientHeight - top;
    if (room < 0) {
        // A client height of 200 under a toolbar of 360 asks for 160 more.
        out.growWindowBy = -room;
        room = 0;
    }
    long panesTop = top;
    if (in.helpVisible) {
        if (2 * help > room) help = std::lrint(room / 2.0);  // halves to the even neighbour
        room -= help;
        panesTop = top + help;
        out.help = {0, top, in.clientWidth, help};
        out.labelWidth = in.clientWidth - kHelpLabelLeft - kHelpLabelMargin;
        for (int i = 0; i < kHelpLabelCount; ++i) {
            out.labelHeight[i] = kHelpLabelHeight;
            if (!out.labelVisible[i]) continue;
            const long labelTop = HelpLabelTop(i);
            // With the panel cut to 1000, labels must end by 950: label 2 starts at 750 and is cut
            // to 200, label 3 would start at 1050 and is hidden.
            if (labelTop > help - kHelpLabelMargin) out.labelVisible[i] = false;
            else if (labelTop + kHelpLabelHeight > help - kHelpLabelMargin) out.labelHeight[i] = help - kHelpLabelMargin - labelTop;
        }
    }
    out.main = {0, panesTop, in.clientWidth, room};
    if (in.subVisible) {
        out.main.width = in.clientWidth * 65 / 100;
        out.sub = {out.main.width + kPaneGap, panesTop, in.clientWidth - out.main.width, room};
    }
    return out;
}

}  // namespace tavo::shell
