#pragma once
// Where the controls of a monitoring window go for a given client size. All
// lengths in twips, as the window's design is given.
namespace tavo::monitor {

constexpr long kMinOuterWidth = 2282;
constexpr long kListTop = 285;
constexpr long kMinOuterHeight = kListTop + 405;
constexpr long kErrorTop = 270;
constexpr long kDesignVersionWidth = 825;
constexpr long kDesignProgramWidth = 1245;
constexpr long kDesignModelWidth = 870;

struct Box {
    long left = 0, top = 0, width = 0, height = 0;
};

struct MonitorLayout {
    // Outer size the window must take first (0 = leave it); the window is
    // laid out again when it has taken it.
    long minOuterWidth = 0;
    long outerHeight = 0;
    Box list, auxList, errorFrame, errorLabel;
    long commandLeft = 0, monitorLeft = 0, lastLeft = 0, firstLeft = 0;
    Box model, program, version;
    int listColumns = 1;
};

struct MonitorSizes {
    long clientWidth = 0, clientHeight = 0;
    long outerWidth = 0;
    bool auxVisible = false;
    long commandWidth = 240, lastWidth = 555, firstWidth = 555;
};

MonitorLayout ComputeMonitorLayout(const MonitorSizes& sizes);

}  // namespace tavo::monitor
