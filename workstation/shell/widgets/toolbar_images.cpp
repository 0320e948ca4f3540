/*
 * Paints the toolbar icons and the link lamp in memory at run time. A toolbar index is first
 * turned into a short text and a colour, which the shared badge painter then draws; callers with
 * their own text and colour can use that painter directly. The lamp is a separate, smaller disc
 * without text. Nothing is cached, so each call paints a new picture.
 */
#include "workstation/shell/widgets/toolbar_images.h"

#include <QPainter>

namespace tavo::shell {
namespace {

// The text points at a string literal, which lives as long as the program, so a Glyph can be
// returned by value.
struct Glyph {
    const char* text;
    QColor colour;
};

// Index 1 to 16 of the toolbar's image list.
Glyph GlyphFor(int index) {
    // 9 and 10, like 12 and 13, share their text and differ only in colour. An index outside 1 to
    // 16 gives a grey "?" instead of failing.
    switch (index) {
    case 1: return {"Ed", QColor(40, 90, 170)};     // editor
    case 2: return {"Fr", QColor(90, 90, 90)};      // front panel
    case 3: return {"R", QColor(190, 60, 40)};      // reset
    case 4: return {"Pl", QColor(60, 130, 60)};     // window sets
    case 5: return {"V+", QColor(60, 130, 130)};    // new window
    case 6: return {"P", QColor(120, 80, 150)};     // port settings
    case 7: return {"E!", QColor(170, 110, 30)};    // special commands
    case 8: return {"T", QColor(70, 70, 140)};      // tools
    case 9: return {"Et", QColor(120, 120, 120)};   // labels off
    case 10: return {"Et", QColor(30, 140, 200)};   // labels on
    case 11: return {"Hr", QColor(80, 110, 150)};   // clock
    case 12: return {"Er", QColor(110, 110, 110)};  // no error relay
    case 13: return {"Er", QColor(210, 30, 30)};    // error relay active
    case 14: return {"x", QColor(160, 40, 40)};     // offline
    case 15: return {"~", QColor(40, 150, 60)};     // online
    case 16: return {"C", QColor(200, 60, 60)};     // hang up
    default: return {"?", QColor(128, 128, 128)};
    }
}

}  // namespace

QIcon ToolbarImage(int index) {
    const Glyph glyph = GlyphFor(index);
    return GlyphImage(glyph.text, glyph.colour);
}

QIcon GlyphImage(const QString& text, const QColor& colour) {
    QPixmap pixmap(24, 24);
    // A new pixmap starts with undefined content; without this the corners outside the badge could
    // show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(colour.darker(140));
    // The half pixels keep the one-pixel outline sharp: it runs from 1.5 to 22.5, so one clear
    // pixel remains on each side of the 24.
    painter.drawRoundedRect(QRectF(1.5, 1.5, 21, 21), 4, 4);
    painter.setPen(Qt::white);
    QFont font = painter.font();
    font.setBold(true);
    // Three or more characters need the smaller font to fit: "Ed" is drawn at 11 pixels, a
    // three-letter text at 9.
    font.setPixelSize(text.size() > 2 ? 9 : 11);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 24, 24), Qt::AlignCenter, text);
    return QIcon(pixmap);
}

QPixmap LinkStatePicture(LinkPicture which) {
    QPixmap pixmap(14, 14);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Off is green, not grey: grey is kept for No, and On is yellow.
    const QColor colour = which == LinkPicture::No ? QColor(150, 150, 150)
                          : which == LinkPicture::Off ? QColor(30, 150, 50)
                                                      : QColor(250, 200, 30);
    painter.setBrush(colour);
    painter.setPen(colour.darker(150));
    painter.drawEllipse(QRectF(1.5, 1.5, 11, 11));
    return pixmap;
}

}  // namespace tavo::shell
