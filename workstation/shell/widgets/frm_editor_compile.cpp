// The editor's side of compile-and-send: its program, its save and its
// focus handed to the tool launching.
#include "workstation/shell/tool_launch.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {

void FrmEditor::BCompilaEnvia_Click(bool muestraCfg) {
    ToolLauncher* tools = main_.Tools();
    if (tools == nullptr) return;
    ProgramInEditor program;
    program.modified = [this] { return modified_; };
    program.save = [this] { return GravaPRG(false); };
    program.path = [this] { return currentPrgPath_; };
    program.focus = [this] { rtprg_->setFocus(); };
    tools->BCompilaEnvia(muestraCfg, program);
}

}  // namespace tavo::shell
