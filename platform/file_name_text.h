#pragma once
// A file name is bytes as the file system holds them: UTF-8 on Linux. The
// system's own files and texts (logs, listings, message texts, programs) are
// Windows-1252. Names cross between the two here; on the Qt side, through
// FileNameToQt and FileNameFromQt (qt_text.h).
#include <string>
#include <string_view>

namespace tavo::platform {

// A file name or path as Windows-1252 text, to be shown or written into a
// file: a character the code page lacks becomes '?', and so do bytes that
// are no UTF-8.
std::string FileNameText(std::string_view fileSystemName);

// A name that a Windows-1252 file holds (an include line, a setting) as the
// file system spells it, to open that file.
std::string FileSystemName(std::string_view cp1252Name);

}  // namespace tavo::platform
