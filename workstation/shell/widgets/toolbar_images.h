#pragma once
// The pictures of the main toolbar (its image list, by index from 1) and of
// the link panel. Drawn here rather than shipped as files.
#include <QIcon>
#include <QPixmap>

namespace tavo::shell {

QIcon ToolbarImage(int index);

enum class LinkPicture { No, Off, On };
QPixmap LinkStatePicture(LinkPicture which);

}  // namespace tavo::shell
