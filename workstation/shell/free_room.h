#pragma once
// Where a window that start-up adds goes among the windows already open: in
// the room they leave in the client area, right of them or below them,
// whichever lets it keep more of its size. Neither hides the other and
// nothing starts out of view. Pixels, client-area coordinates.
#include <QRect>
#include <QSize>
#include <vector>

namespace tavo::shell {

// `wanted`: the window's own size; `least`: the size below which it is no
// use. With no room of that size, the window goes into the area's bottom
// right corner over the others: seen, if not free.
QRect FreeRoomFor(const QSize& area, const std::vector<QRect>& taken, const QSize& wanted, const QSize& least);

}  // namespace tavo::shell
