#pragma once
// Files the user cares about are written to a temporary name beside the
// target and renamed over it: a failed write leaves the old file whole.
#include <cstddef>
#include <functional>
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

// Fills a new file that replaces `path` only when the filler succeeds: the
// filler gets the open temporary file (descriptor and name, beside the
// target) and writes it, through the descriptor or by the name; the
// temporary file is then synced and renamed over the target, with the
// permission bits of WriteFileAtomic. On failure the target is untouched.
using FileFiller = std::function<Result(int fd, const std::string& tempPath)>;
Result ReplaceFileAtomic(const std::string& path, const FileFiller& fill);

// Writes all bytes to an open file; a failure names `path`.
Result WriteToDescriptor(int fd, std::string_view bytes, const std::string& path);

// The largest file each kind of reader takes: far above any real file of its
// kind, far below what would exhaust the memory of a technician's machine.
inline constexpr std::size_t kSourceFileLimit = std::size_t{64} << 20;    // programs, includes, files loaded into a controller
inline constexpr std::size_t kSettingsFileLimit = std::size_t{16} << 20;  // INI files, settings, window sets, link files
inline constexpr std::size_t kDefinitionFileLimit = std::size_t{1} << 20;  // language and model files
inline constexpr std::size_t kDatabaseFileLimit = std::size_t{1} << 30;    // downloaded data files

// Reads a whole regular file of at most maxBytes. A missing or unreadable
// file is a failure naming the path, with errorNumber as above (ENOENT for a
// missing file, so callers can treat that one as empty). Anything but a
// regular file (a folder, a FIFO, a device such as /dev/zero) is refused
// without waiting on it (EINVAL, or EISDIR for a folder), and so is a file
// larger than maxBytes (EFBIG), before it is read.
Result ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes);

// Splits text into lines at CR LF or LF (a final line without an end counts;
// an empty text has no lines; a final line end adds no empty line).
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace tavo::platform
