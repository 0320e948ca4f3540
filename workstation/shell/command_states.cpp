/*
 * Works out which commands are enabled and returns the answers as maps from item name to state,
 * without touching a menu. A map holds only the items its function rules on. The three maps
 * overlap: MCompilarEnviar and MCompilarEnviarComo are in all of them, under different conditions,
 * so one map can enable what another disables.
 */
#include "workstation/shell/command_states.h"

namespace tavo::shell {

CommandStates EditorCommandStates(bool& editorActive, const EditorView& e, bool offline) {
    // Clears the caller's flag too, and comes before the copy below so that a hidden editor
    // disables every item here. Nothing here sets the flag again.
    if (editorActive && !e.visible) editorActive = false;
    const bool a = editorActive;
    CommandStates s;
    s["MGuardarPRG"] = a && e.hasText;
    s["MGuardarPRGcomo"] = a && e.hasText;
    s["MImprimir"] = a && e.hasText;
    s["MDeshacer"] = a && e.canUndo && e.focusPrg;
    s["MCortar"] = a && e.hasSelection && e.focusPrg;
    // The active pane decides whose selection counts.
    s["MCopiar"] = e.focusPrg ? a && e.hasSelection : a && e.subHasSelection;
    s["MPegar"] = e.focusPrg && a && e.clipboardHasText;
    s["MBorrar"] = a && e.hasSelection && e.focusPrg;
    s["MSelect"] = a;
    s["MBuscarRemplazar"] = a;
    s["MFuente"] = a;
    // The same 6 and 18 as the limits in editor_font.h; at either limit only the step back inwards
    // stays enabled.
    s["MAumentarFuente"] = a && e.fontSize < 18;
    s["MDisminuirFuente"] = a && e.fontSize > 6;
    s["MCompilarEnviar"] = a && e.hasText && !offline;
    s["MCompilarEnviarComo"] = a && e.hasText && !offline;
    s["MLeeNombre"] = a && !offline;
    s["MInfo"] = a;
    s["MVentanaSubPrg"] = a;
    s["MVentanaSubPrg.Checked"] = a && e.subVisible;
    s["MAbrirSubPrg"] = a && e.subVisible;
    s["MCopiaSubPrg"] = a && e.subVisible;
    return s;
}

CommandStates ConnectionCommandStates(bool offline, bool editorActive, int databaseMode) {
    const bool on = !offline;
    CommandStates s;
    s["MCompilarEnviar"] = editorActive && on;
    s["MCompilarEnviarComo"] = editorActive && on;
    s["MReiniciar"] = on;
    s["MFechaHora"] = on;
    s["MLeeNombre"] = on;
    s["MComandosEspeciales"] = on;
    s["MRelesError"] = on;
    s["MGuardarBD"] = on && databaseMode != 0;
    return s;
}

CommandStates ModemCommandStates(bool conversationRunning) {
    CommandStates s;
    for (const char* name : {"MtrabajarSinConexion", "Conex", "M_TSEND", "TAVOsend", "MTSetUp", "TAVOset",
                             "MCompilarEnviar", "MCompilarEnviarComo"}) {
        s[name] = !conversationRunning;
    }
    return s;
}

const std::map<std::string, std::string>& ToolbarFollowsItem() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::map<std::string, std::string> follows{
        {"Reset", "MReiniciar"}, {"FechaHora", "MFechaHora"}, {"Especiales", "MComandosEspeciales"}, {"Errores", "MRelesError"}};
    return follows;
}

}  // namespace tavo::shell
