/*
 * Draws the program icon and the print button's picture with painter calls. Later shapes cover
 * earlier ones, so the order of the drawing steps matters in both.
 */
#include "tools/compiler/app/tcomp_pictures.h"

#include <QPainter>

#include "platform/widgets/drawn_icon.h"

namespace tavo::compiler {

QIcon TcompIcon() {
    // Coordinates are multiples of the unit passed in, so the drawing scales with the icon size.
    return platform::DrawnIcon([](QPainter& painter, qreal unit) {
        // A sheet of program text turning into a chip.
        painter.setPen(QPen(Qt::black, unit * 0.6));
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(unit * 1, unit * 1, unit * 9, unit * 12));
        // The text rows lie at heights 3.5, 5.5, 7.5 and 9.5.
        for (int row = 0; row < 4; ++row) {
            painter.drawLine(QPointF(unit * 2.5, unit * (3.5 + 2 * row)), QPointF(unit * 8.5, unit * (3.5 + 2 * row)));
        }
        painter.setBrush(QColor(0, 64, 160));
        // Drawn after the sheet, so it covers the sheet's lower right corner and the end of the
        // last text row.
        painter.drawRect(QRectF(unit * 8, unit * 8, unit * 7, unit * 7));
        painter.setPen(QPen(Qt::white, unit * 0.8));
        painter.drawLine(QPointF(unit * 10, unit * 11.5), QPointF(unit * 13, unit * 11.5));
    });
}

QPixmap PrinterPicture(bool pressed) {
    const int width = 24;
    const int height = 20;
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The pressed picture is the same drawing moved one pixel right and down.
    const int shift = pressed ? 1 : 0;
    painter.translate(shift, shift);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(7, 2, 9, 6);  // paper going in
    painter.setBrush(QColor(160, 160, 160));
    painter.drawRect(3, 7, 17, 7);  // body
    painter.setBrush(Qt::white);
    painter.drawRect(6, 12, 11, 5);  // paper coming out
    painter.setPen(QColor(0, 160, 0));
    painter.drawPoint(17, 9);
    painter.end();
    return picture;
}

}  // namespace tavo::compiler
