#pragma once
// The Qt boundary: the logic keeps Windows-1252 bytes, widgets and Qt
// objects take QString. Header-only, so libraries that link only QtCore can
// use it too.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <string>

#include "platform/cp1252.h"

namespace tavo::platform {

inline QString ToQt(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }
inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

// File names and paths are the file system's bytes, not Windows-1252 text:
// decoded the way the file system encodes them, and back.
inline QString FileNameToQt(const std::string& name) { return QFile::decodeName(QByteArray::fromStdString(name)); }
inline std::string FileNameFromQt(const QString& name) { return QFile::encodeName(name).toStdString(); }

}  // namespace tavo::platform
