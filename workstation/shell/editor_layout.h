#pragma once
// Where the program editor puts its toolbar, help panel and two panes for a
// client area, in twips. The help panel is as tall as its last non-empty
// line needs, never more than half of the room under the toolbar; the main
// pane takes 65 % of the width while the secondary pane is shown.
#include <array>
#include <cstdint>

namespace tavo::shell {

inline constexpr int kHelpLabelCount = 11;       // heading and ten help lines
inline constexpr long kHelpLineStep = 300;
inline constexpr long kHelpPanelBase = 570;
inline constexpr long kHelpLabelMargin = 50;
inline constexpr long kHelpLabelHeight = 315;
inline constexpr long kHelpLabelLeft = 60;
inline constexpr long kPaneGap = 10;

// Top of help label i inside the panel.
constexpr long HelpLabelTop(int index) { return 150 + kHelpLineStep * index; }

struct EditorLayoutInput {
    long clientWidth = 0;
    long clientHeight = 0;
    bool toolbarVisible = true;
    long toolbarHeight = 360;
    bool helpVisible = false;
    std::array<bool, kHelpLabelCount> helpCaptionSet{};  // the label has a caption
    bool subVisible = false;
};

struct PaneBox {
    long left = 0, top = 0, width = 0, height = 0;
};

struct EditorLayout {
    long growWindowBy = 0;  // the client area was lower than the toolbar
    PaneBox help;           // when the panel is shown
    std::array<bool, kHelpLabelCount> labelVisible{};
    std::array<long, kHelpLabelCount> labelHeight{};
    long labelWidth = 0;
    PaneBox main;
    PaneBox sub;            // when the secondary pane is shown
};

EditorLayout LayOutEditor(const EditorLayoutInput& in);

}  // namespace tavo::shell
