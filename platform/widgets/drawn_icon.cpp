/*
 * Runs one drawing callback on transparent pixmaps of 16, 32 and 48 pixels and gathers the results
 * in a single icon.
 */
#include "platform/widgets/drawn_icon.h"

namespace tavo::platform {

QIcon DrawnIcon(const std::function<void(QPainter& painter, qreal unit)>& draw) {
    QIcon icon;
    for (const int size : {16, 32, 48}) {
        QPixmap picture(size, size);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        // The unit is 1, 2 or 3 pixels.
        draw(painter, size / 16.0);
        // Painting ends before the pixmap is handed to the icon.
        painter.end();
        icon.addPixmap(picture);
    }
    return icon;
}

}  // namespace tavo::platform
