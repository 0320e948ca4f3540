#pragma once
// The Qt boundary of the workstation's windows: Windows-1252 bytes in the
// logic, QString in the widgets.
#include <QString>
#include <string>

#include "platform/cp1252.h"

namespace tavo::monitor {

inline QString ToQt(const std::string& bytes) { return QString::fromStdString(platform::Cp1252ToUtf8(bytes)); }
inline std::string Bytes(const QString& text) { return platform::Utf8ToCp1252(text.toStdString()); }

}  // namespace tavo::monitor
