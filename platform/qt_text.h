#pragma once
// The Qt boundary: the logic keeps Windows-1252 bytes, widgets and Qt
// objects take QString. Header-only, so libraries that link only QtCore can
// use it too.
#include <QString>
#include <string>

#include "platform/cp1252.h"

namespace tavo::platform {

inline QString ToQt(const std::string& bytes) { return QString::fromStdString(Cp1252ToUtf8(bytes)); }
inline std::string FromQt(const QString& text) { return Utf8ToCp1252(text.toStdString()); }

}  // namespace tavo::platform
