/*
 * Draws the loader's icon from rectangles and lines measured in units, so the whole picture scales
 * with the unit it is given.
 */
#include "tools/loader/app/tsend_pictures.h"

#include <QPainter>

#include "platform/widgets/drawn_icon.h"

namespace tavo::loader {

QIcon TsendIcon() {
    return platform::DrawnIcon([](QPainter& painter, qreal unit) {
        // A program sheet, an arrow, and the controller it goes into.
        painter.setPen(QPen(Qt::black, unit * 0.6));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(unit * 1, unit * 1, unit * 6, unit * 9));
        painter.setBrush(QColor(0, 64, 160));
        painter.drawRect(QRectF(unit * 9, unit * 6, unit * 6, unit * 9));
        painter.setPen(QPen(QColor(0, 128, 0), unit * 1.2));
        // The shaft ends at x 9, the controller's left edge; the two head strokes start 1.5 units
        // back from that tip, above and below.
        painter.drawLine(QPointF(unit * 5, unit * 12), QPointF(unit * 9, unit * 12));
        painter.drawLine(QPointF(unit * 7.5, unit * 10.5), QPointF(unit * 9, unit * 12));
        painter.drawLine(QPointF(unit * 7.5, unit * 13.5), QPointF(unit * 9, unit * 12));
    });
}

}  // namespace tavo::loader
