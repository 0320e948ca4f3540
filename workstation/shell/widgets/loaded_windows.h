#pragma once
// The windows the workstation has loaded, as the language dump lists them:
// the main window, its child windows in the order they were created, then
// every other window that exists (a dialog hidden but not closed), each with
// its named controls and their current captions and tool tips.
#include <vector>

#include "workstation/shell/language_dump.h"

class QMainWindow;
class QMdiArea;

namespace tavo::shell {

std::vector<DumpWindow> LoadedWindows(QMainWindow& main, QMdiArea& children);

}  // namespace tavo::shell
