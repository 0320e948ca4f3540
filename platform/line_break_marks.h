#pragma once
// Language files write a line break inside a text as the two characters
// backslash and 'n'; the tools show it as LF, the workstation's windows as CR LF.
#include <string>
#include <string_view>

namespace tavo::platform {

// Every "\n" pair of the text replaced by lineBreak, left to right.
std::string ExpandLineBreakMarks(std::string_view text, std::string_view lineBreak);

}  // namespace tavo::platform
