#pragma once
// A program's icon drawn in code at the sizes a window and the task bar use,
// so no program needs image files. `draw` paints on a 16-unit square.
#include <QIcon>
#include <QPainter>
#include <functional>

namespace tavo::platform {

QIcon DrawnIcon(const std::function<void(QPainter& painter, qreal unit)>& draw);

}  // namespace tavo::platform
