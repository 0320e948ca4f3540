#pragma once
// The file, font and printer dialogs of the program editor, as Qt shows them.
#include <QWidget>

#include "workstation/shell/widgets/frm_editor.h"

namespace tavo::shell {

EditorDialogs QtEditorDialogs(QWidget* parent);

}  // namespace tavo::shell
