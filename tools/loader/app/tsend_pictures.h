#pragma once
// The loader's icon, drawn here so the program needs no image file.
#include <QIcon>

namespace tavo::loader {

QIcon TsendIcon();

}  // namespace tavo::loader
