#include "workstation/shell/widgets/tool_commands.h"

#include "workstation/shell/tool_launch.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {

void WireToolCommands(MDITAVOvisual& main, ToolLauncher& tools) {
    main.SetToolLauncher(&tools);
    // Menu item and the drop-down entry of the toolbar's "Herramientas".
    for (const char* name : {"M_TCOMP", "TAVOcom"}) main.SetCommandHandler(name, [&tools] { tools.M_TCOMP_Click(); });
    for (const char* name : {"M_TSEND", "TAVOsend"}) main.SetCommandHandler(name, [&tools] { tools.M_TSEND_Click(); });
    for (const char* name : {"MTSetUp", "TAVOset"}) main.SetCommandHandler(name, [&tools] { tools.MTSetUp_Click(); });
    // The editor's "Envia" and "EComo" come here through these items.
    main.SetCommandHandler("MCompilarEnviar", [&main] { main.Editor()->BCompilaEnvia_Click(false); });
    main.SetCommandHandler("MCompilarEnviarComo", [&main] { main.Editor()->BCompilaEnvia_Click(true); });
}

}  // namespace tavo::shell
