#pragma once
#include <string>

#include "platform/result.h"

namespace tavo::platform {

// In place of the Windows directory: $TAVO_SYSTEM_DIR, else the settings
// folder ($XDG_CONFIG_HOME/QUENZA). Created when missing. No trailing slash.
std::string SystemFolder();

// The folder of the running executable (from /proc/self/exe). No trailing slash.
std::string ProgramFolder();

// The running executable's file name, without folder: a renamed copy of a
// program goes by its new name. `fallback` when the system does not say.
std::string ProgramName(const std::string& fallback);

// Paths stored in settings may use '\'; they become '/' here, once.
std::string NativePath(const std::string& storedPath);

// Joins a folder and a name with exactly one '/'.
std::string JoinPath(const std::string& folder, const std::string& name);

// The folder part of a path: "." for a bare name, "/" for a name at the
// root. No trailing slash.
std::string ParentFolder(const std::string& path);

// Creates a folder and any missing parents; an existing folder is success.
// A failure names the folder and the system's reason.
Result EnsureFolder(const std::string& folder);

}  // namespace tavo::platform
