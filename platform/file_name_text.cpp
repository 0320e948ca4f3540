/*
 * Converts file names between UTF-8 and Windows-1252 by handing them to the general text
 * conversions.
 */
#include "platform/file_name_text.h"

#include "platform/cp1252.h"

namespace tavo::platform {

std::string FileNameText(std::string_view fileSystemName) { return Utf8ToCp1252(fileSystemName); }

std::string FileSystemName(std::string_view cp1252Name) { return Cp1252ToUtf8(cp1252Name); }

}  // namespace tavo::platform
