#pragma once
// Makes ShowMessage and Beep show real dialogs once a QApplication exists.

namespace tavo::platform {

// Installs a message handler that shows a QMessageBox (on the GUI thread,
// even when the caller runs on another thread, which then waits for the
// answer) and a beep handler that sounds QApplication::beep(). Without a
// QApplication the messages fall back to the console.
void InstallQtMessageBoxes();

}  // namespace tavo::platform
