/*
 * Computes a monitoring window's geometry from its sizes alone, touching no control. The header
 * row is placed from the right edge leftwards, each position building on the one before, and the
 * list fills the space below it.
 */
#include "workstation/monitor/monitor_layout.h"

namespace tavo::monitor {

MonitorLayout ComputeMonitorLayout(const MonitorSizes& s) {
    MonitorLayout l;
    if (s.outerWidth < kMinOuterWidth) l.minOuterWidth = kMinOuterWidth;
    if (s.clientHeight < kListTop) l.outerHeight = kMinOuterHeight;

    const long w = s.clientWidth;
    const long h = s.clientHeight;
    l.list = {0, kListTop, w, h - kListTop};
    l.errorFrame = {0, kErrorTop, w, h - kListTop};
    l.errorLabel = {45, 120, l.errorFrame.width - 120, l.errorFrame.height < 255 ? 0 : l.errorFrame.height - 255};
    if (s.auxVisible) {
        // The second list takes its half before the main list is halved; swapping these lines
        // would leave it a quarter.
        l.auxList.height = l.list.height;
        l.auxList.width = l.list.width / 2;
        l.list.width = l.list.width / 2;
        l.auxList.left = l.list.width + 10;
        l.auxList.top = kListTop;
    }

    l.commandLeft = w - s.commandWidth;
    l.monitorLeft = l.commandLeft;
    l.lastLeft = l.monitorLeft - s.lastWidth - 15;
    l.firstLeft = l.lastLeft - s.firstWidth - 1;

    const long x = l.firstLeft;
    // 3285 is 2460 + 825, where all three boxes fit at design size. Below that, version shrinks
    // first, then program, then model, each down to 150. Example: x = 2000 gives version 150,
    // program 635 and model 870, so model still starts at 345.
    if (x >= 3285) {
        l.version = {2460, -15, kDesignVersionWidth, 285};
        l.program = {1215, -15, kDesignProgramWidth, 285};
        l.model = {345, -15, kDesignModelWidth, 285};
    } else {
        long versionWidth = 150, programWidth = 150, modelWidth = 150;
        if (x >= 2610) {
            versionWidth = x - 2460, programWidth = kDesignProgramWidth, modelWidth = kDesignModelWidth;
        } else if (x >= 1515) {
            programWidth = x - 150 - 1215, modelWidth = kDesignModelWidth;
        } else if (x >= 795) {
            modelWidth = x - 150 - 150 - 345;
        }
        l.version = {x - versionWidth, -15, versionWidth, 285};
        l.program = {l.version.left - programWidth, -15, programWidth, 285};
        l.model = {l.program.left - modelWidth, -15, modelWidth, 285};
    }
    // Uses the width after any halving, with at least one column: 2500 gives 2.
    l.listColumns = l.list.width / 1000 > 0 ? static_cast<int>(l.list.width / 1000) : 1;
    return l;
}

}  // namespace tavo::monitor
