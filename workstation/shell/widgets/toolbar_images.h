#pragma once
// The pictures of the main toolbar (its image list, by index from 1) and of
// the link panel. Drawn here rather than shipped as files.
#include <QIcon>
#include <QPixmap>

namespace tavo::shell {

QIcon ToolbarImage(int index);
// A button picture: a short text on a rounded square of the colour (the
// editor's toolbar draws its images the same way).
QIcon GlyphImage(const QString& text, const QColor& colour = QColor(70, 100, 140));

enum class LinkPicture { No, Off, On };
QPixmap LinkStatePicture(LinkPicture which);

}  // namespace tavo::shell
