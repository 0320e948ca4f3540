#pragma once
// The window-set file TvisualDef.INI: named sections of set lines. The
// operations work on the file's lines so that everything outside the set
// concerned stays exactly as it was.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavo::monitor {

// TvisualDef.INI in the system folder.
std::string WindowSetFilePath();

// Whether a line is the header of the named set (case ignored).
bool IsSetHeader(std::string_view line, std::string_view name);

// The names of all sets: every line that begins with "[" and has at least
// two characters, without its first and last character.
std::vector<std::string> SetNames(const std::vector<std::string>& lines);

// The window lines of the named set, in file order: from its header to the
// first line that begins with "[", is blank or is ";" alone. `found` says
// whether the header was there.
std::vector<std::string> SetLines(const std::vector<std::string>& lines, std::string_view name, bool& found);

// The file with the named set's lines replaced (followed by one empty line),
// or the set appended after an empty line when it has no header yet
// (`created` then true).
std::vector<std::string> WithSet(const std::vector<std::string>& lines, std::string_view name,
                                 const std::vector<std::string>& setLines, bool& created);

// The file without the named set's header and lines; every other line stays.
std::vector<std::string> WithoutSet(const std::vector<std::string>& lines, std::string_view name);

// Reads the file's lines. A missing file is an empty file when
// `missingIsEmpty`, else a failure with error number 53.
platform::Result ReadSetFile(const std::string& path, std::vector<std::string>& lines, bool missingIsEmpty);

// How a rewritten file ends: a save closes it with exactly one empty line;
// a delete writes back the kept lines as they stand.
enum class SetFileEnd { ClosingEmptyLine, KeptLines };

// Writes the lines with CR LF through a temporary file, so a failed write
// leaves the old file whole.
platform::Result WriteSetFile(const std::string& path, const std::vector<std::string>& lines,
                              SetFileEnd end = SetFileEnd::ClosingEmptyLine);

// Reads the file, lets `change` give its new lines and writes them, all under
// the file's lock (platform/file_lock.h): the workstations of one user may
// save and delete sets at the same time. A file that cannot be read is left
// as it is.
platform::Result ChangeSetFile(const std::string& path, bool missingIsEmpty, SetFileEnd end,
                               const std::function<std::vector<std::string>(const std::vector<std::string>&)>& change);

}  // namespace tavo::monitor
