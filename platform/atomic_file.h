#pragma once
// Files the user cares about are written to a temporary name beside the
// target and renamed over it: a failed write leaves the old file whole.
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavo::platform {

// Writes bytes as they are. On failure the target is untouched and the
// temporary file removed; the result names the path and the system's reason
// (key: the whole message, errorNumber: the system's error code, detail: the
// path). A file that existed keeps its
// permission bits; a new one gets the usual ones (0666 less the umask).
Result WriteFileAtomic(const std::string& path, std::string_view bytes);

// Reads a whole file. A missing or unreadable file is a failure naming the
// path, with errorNumber as above (ENOENT for a missing file, so callers can
// treat that one as empty).
Result ReadWholeFile(const std::string& path, std::string& bytes);

// Splits text into lines at CR LF or LF (a final line without an end counts;
// an empty text has no lines; a final line end adds no empty line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tavo::platform
