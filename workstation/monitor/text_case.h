#pragma once
// Field comparisons of memory-map and set lines: upper case and blanks.
#include <string>
#include <string_view>

namespace tavo::monitor {

std::string Upper(std::string_view text);
// Without leading and trailing blanks.
std::string Trim(std::string_view text);

}  // namespace tavo::monitor
