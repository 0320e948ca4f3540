#pragma once
// Origin patterns in the manner of the classic Like operator with binary
// comparison: "*" any run, "?" one character, "#" one digit, "[...]" one
// character of a list or range ("[!...]" one outside it); every other
// character matches itself, case-sensitively.
#include <string_view>

namespace tavo::core {

bool LikeMatch(std::string_view text, std::string_view pattern);

}  // namespace tavo::core
