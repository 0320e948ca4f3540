#pragma once
// The main window's items and buttons that start the tools and
// compile-and-send, tied to the tool launching.

namespace tavo::shell {

class MDITAVOvisual;
class ToolLauncher;

void WireToolCommands(MDITAVOvisual& main, ToolLauncher& tools);

}  // namespace tavo::shell
