#pragma once
// The enabled states of the main window's commands as the editor and the
// link change: which items, and on which conditions. The main window applies
// the result to its menu items and toolbar buttons.
#include <map>
#include <string>

namespace tavo::shell {

using CommandStates = std::map<std::string, bool>;

// What the command states read of the program editor.
struct EditorView {
    bool visible = false;
    bool hasText = false;            // the main pane is not empty
    bool hasSelection = false;       // main pane selection length > 0
    bool subHasSelection = false;    // secondary pane selection length > 0
    bool focusPrg = true;            // the main pane is the active one
    bool canUndo = false;
    bool clipboardHasText = false;
    double fontSize = 10;
    bool subVisible = false;
};

// Items by editor state. `editorActive` becomes false when the editor is
// not visible. The check mark of MVentanaSubPrg is returned as
// "MVentanaSubPrg.Checked".
CommandStates EditorCommandStates(bool& editorActive, const EditorView& editor, bool offline);

// Device items by link state: `offline` is the check mark of
// MtrabajarSinConexion, `editorActive` the enabled state of MInfo.
CommandStates ConnectionCommandStates(bool offline, bool editorActive, int databaseMode);

// The commands that would open, close or set up the port or hand it to a
// tool (offline working, the loader, the setup tool, compile-and-send), each
// with whether it may run now: while a dialogue with the modem holds the
// port they wait for it, whatever their own rules say, and take their own
// rules' states again when it ends.
CommandStates ModemCommandStates(bool conversationRunning);

// Toolbar buttons of the main window that follow a menu item.
const std::map<std::string, std::string>& ToolbarFollowsItem();

}  // namespace tavo::shell
