/*
 * Checks which menu commands are enabled, as maps from command name to bool, and the texts of the
 * window caption and clock panel. EditorCommandStates decides from a snapshot of the editor, the
 * active flag and whether the link is offline; ConnectionCommandStates decides from the link, the
 * editor and the database mode. Both cover some of the same commands, such as MLeeNombre, and can
 * answer differently for them.
 */
#include "workstation/shell/command_states.h"

#include <gtest/gtest.h>

#include "workstation/shell/window_caption.h"

namespace tavo::shell {
namespace {

// The starting point with everything available; a test switches off one condition at a time. The
// focus and the font size keep their defaults, and the tests count on the main pane having the
// focus.
EditorView VisibleEditor() {
    EditorView e;
    e.visible = true;
    e.hasText = true;
    e.hasSelection = true;
    e.clipboardHasText = true;
    e.canUndo = true;
    return e;
}

TEST(CommandStatesTest, AHiddenEditorCountsAsInactive) {
    bool active = true;
    EditorView hidden = VisibleEditor();
    hidden.visible = false;
    const CommandStates s = EditorCommandStates(active, hidden, false);
    EXPECT_FALSE(active) << "the caller's flag comes back false";
    for (const auto& [name, enabled] : s) EXPECT_FALSE(enabled) << name;
}

TEST(CommandStatesTest, EditorItemsFollowTextSelectionFocusAndFont) {
    bool active = true;
    EditorView e = VisibleEditor();
    // The third argument means offline. It is false here, which the two device items in the list
    // below need.
    CommandStates s = EditorCommandStates(active, e, false);
    for (const char* name : {"MGuardarPRG", "MCortar", "MPegar", "MDeshacer", "MCompilarEnviar", "MLeeNombre", "MInfo"}) {
        EXPECT_TRUE(s[name]) << name;
    }
    // The sizes 18 and 6 are the ends of the range: at each end the step outwards is disabled,
    // while at 6 the step up stays enabled.
    e.fontSize = 18;
    EXPECT_FALSE(EditorCommandStates(active, e, false)["MAumentarFuente"]);
    e.fontSize = 6;
    EXPECT_FALSE(EditorCommandStates(active, e, false)["MDisminuirFuente"]);
    EXPECT_TRUE(EditorCommandStates(active, e, false)["MAumentarFuente"]);

    // The secondary pane active: undo, cut, delete and paste off; copy follows its selection.
    e.focusPrg = false;
    // hasSelection of the main pane is still true, so a disabled MCopiar proves that the secondary
    // pane's own selection decides.
    e.subHasSelection = false;
    s = EditorCommandStates(active, e, false);
    for (const char* name : {"MDeshacer", "MCortar", "MBorrar", "MPegar", "MCopiar"}) EXPECT_FALSE(s[name]) << name;
    e.subHasSelection = true;
    EXPECT_TRUE(EditorCommandStates(active, e, false)["MCopiar"]);

    // An empty program: nothing to save, print, compile or send.
    e = VisibleEditor();
    e.hasText = false;
    s = EditorCommandStates(active, e, false);
    for (const char* name : {"MGuardarPRG", "MGuardarPRGcomo", "MImprimir", "MCompilarEnviar", "MCompilarEnviarComo"}) {
        EXPECT_FALSE(s[name]) << name;
    }
    // Offline: no compile-and-send, no program-name query.
    s = EditorCommandStates(active, VisibleEditor(), true);
    EXPECT_FALSE(s["MCompilarEnviar"]);
    EXPECT_FALSE(s["MLeeNombre"]);
}

TEST(CommandStatesTest, DeviceItemsFollowTheLink) {
    // The arguments are offline, editor active and database mode, so this is an online link with
    // nothing else.
    CommandStates s = ConnectionCommandStates(false, false, 0);
    EXPECT_TRUE(s["MReiniciar"]);
    EXPECT_TRUE(s["MLeeNombre"]) << "online enables the name query even without the editor";
    EXPECT_FALSE(s["MCompilarEnviar"]);
    EXPECT_FALSE(s["MGuardarBD"]) << "no data file without a database mode";
    EXPECT_TRUE(ConnectionCommandStates(false, false, 2)["MGuardarBD"]);
    EXPECT_TRUE(ConnectionCommandStates(false, true, 0)["MCompilarEnviar"]);
    // Offline outweighs the other two arguments: an active editor and a database mode enable
    // nothing.
    s = ConnectionCommandStates(true, true, 1);
    for (const auto& [name, enabled] : s) EXPECT_FALSE(enabled) << name;
}

TEST(WindowCaptionTest, TheSetNameReplacesWhatFollowsTheFirstBracket) {
    // The text is cut at the first "[" and the name put in brackets after it. A caption without a
    // bracket gets " [B]" appended, and an empty name leaves "[]".
    EXPECT_EQ(CaptionWithSetName("TAVOvisual [ver 2.0.1]", "Linea1"), "TAVOvisual [Linea1]");
    EXPECT_EQ(CaptionWithSetName("TAVOvisual [Linea1]", "B"), "TAVOvisual [B]");
    EXPECT_EQ(CaptionWithSetName("Workstation", "B"), "Workstation [B]");
    EXPECT_EQ(CaptionWithSetName("TAVOvisual [B]", ""), "TAVOvisual []");
}

TEST(WindowCaptionTest, ClockPanelPadsNumbersAndKeepsOtherTexts) {
    EXPECT_EQ(ClockPanelText("Reloj Equipo", "9", "5", "7"), "Reloj Equipo  09:05:07");
    EXPECT_EQ(ClockPanelText("Reloj Equipo", "23", "59", "xx"), "Reloj Equipo  23:59:xx");
    // The text is read as a number before padding, so "007" becomes 7 and then "07". A number
    // longer than two digits is not shortened.
    EXPECT_EQ(TwoDigits("007"), "07");
    EXPECT_EQ(TwoDigits("123"), "123");
}

}  // namespace
}  // namespace tavo::shell
