/*
 * Places a new window by treating the open ones as a single bounding rectangle, so gaps between
 * them are not considered. The strips right of it and below it compete by the area the window
 * would get.
 */
#include "workstation/shell/free_room.h"

#include <algorithm>

namespace tavo::shell {

QRect FreeRoomFor(const QSize& area, const std::vector<QRect>& taken, const QSize& wanted, const QSize& least) {
    QRect used;
    for (const QRect& r : taken) used = used.united(r);
    std::vector<QRect> rooms;
    if (used.isEmpty()) {
        rooms.push_back(QRect(QPoint(0, 0), area));
    } else {
        // QRect::right() is the last column inside the rectangle, hence the + 1: with 600 by 400
        // used of 1000 by 700, this room is 400 by 700 and the next 1000 by 300.
        rooms.push_back(QRect(QPoint(used.right() + 1, 0), QPoint(area.width() - 1, area.height() - 1)));
        rooms.push_back(QRect(QPoint(0, used.bottom() + 1), QPoint(area.width() - 1, area.height() - 1)));
    }
    QRect best;
    for (const QRect& room : rooms) {
        if (room.width() < least.width() || room.height() < least.height()) continue;
        const QRect place(room.topLeft(), wanted.boundedTo(room.size()));
        // The strict comparison lets the room on the right win a tie.
        if (place.width() * place.height() > best.width() * best.height()) best = place;
    }
    if (!best.isEmpty()) return best;
    // `least` is applied last and so wins over the area's own size; the clamp to 0 then keeps the
    // top left corner in view.
    const QSize size = wanted.boundedTo(area).expandedTo(least);
    return QRect(QPoint(std::max(0, area.width() - size.width()), std::max(0, area.height() - size.height())), size);
}

}  // namespace tavo::shell
