#pragma once
// The compiler's pictures, drawn here so the program needs no image files:
// its icon, and the printer on the print button (raised and pressed).
#include <QIcon>
#include <QPixmap>

namespace tavo::compiler {

QIcon TcompIcon();
QPixmap PrinterPicture(bool pressed);

}  // namespace tavo::compiler
