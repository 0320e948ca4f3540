#pragma once
// The setup tool's icon, drawn here so the program needs no image file.
#include <QIcon>

namespace tavo::setup {

QIcon TsetIcon();

}  // namespace tavo::setup
