/*
 * Paints the tool's icon from shapes measured in the unit that DrawnIcon passes in, so the
 * proportions hold at any size.
 */
#include "tools/setup/app/tset_pictures.h"

#include <QPainter>

#include "platform/widgets/drawn_icon.h"

namespace tavo::setup {

QIcon TsetIcon() {
    return platform::DrawnIcon([](QPainter& painter, qreal unit) {
        // A controller with a row of settings sliders.
        painter.setPen(QPen(Qt::black, unit * 0.6));
        painter.setBrush(QColor(0, 64, 160));
        painter.drawRoundedRect(QRectF(unit * 1, unit * 2, unit * 14, unit * 12), unit * 1.5, unit * 1.5);
        painter.setPen(QPen(Qt::white, unit * 0.8));
        for (int i = 0; i < 3; ++i) {
            // The three tracks stand at 4, 8 and 12 units, with knobs starting 5, 7.5 and 10 units
            // down.
            const qreal x = unit * (4 + 4 * i);
            painter.drawLine(QPointF(x, unit * 4), QPointF(x, unit * 12));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(x - unit, unit * (5 + 2.5 * i), unit * 2, unit * 1.5));
        }
    });
}

}  // namespace tavo::setup
