#pragma once
// The controller's "$" reply to the program-name query: "$", the peripheral,
// the program name, two checksum digits and a line feed.
#include <optional>
#include <string>

namespace tavo::core {

// The first complete "$" line of the buffer, from its "$" up to and
// including the line feed that follows it; none when there is none yet.
std::optional<std::string> FindDollarLine(const std::string& buffer);

// Whether the line's two digits before its line feed are the sum of its
// character codes from the "$" on.
bool HasValidAsciiChecksum(const std::string& line);

// The program name the line carries: up to 8 characters after "$" and the
// peripheral, never reaching into the checksum, without the blanks that
// pad it.
std::string ProgramNameOf(const std::string& line);

// A name the editor may open beside its programs: not empty, no path
// separator, no "..", no control character.
bool IsPlainFileName(const std::string& name);

}  // namespace tavo::core
