#pragma once
// A window drawn for a person to look at, kept where PicturePath says: the
// test program's own temporary folder, or TAVO_TEST_PICTURES.
#include <QString>
#include <QWidget>

#include "tests/support/private_user_folders.h"

namespace tavo::testing_support {

// Draws `widget` as it stands into the picture `name` ("tset_edit_es.png").
inline bool SavePicture(QWidget& widget, const QString& name) {
    return widget.grab().save(QString::fromStdString(PicturePath(name.toStdString())));
}

}  // namespace tavo::testing_support
