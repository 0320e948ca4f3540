#pragma once
// Field comparisons of memory-map and set lines: upper case, blanks and
// the split at a separator.
#include <string>
#include <string_view>
#include <vector>

namespace tavo::monitor {

std::string Upper(std::string_view text);
// Without leading and trailing blanks.
std::string Trim(std::string_view text);
// Every field between separators, empty ones included.
std::vector<std::string> SplitFields(std::string_view text, char separator);

}  // namespace tavo::monitor
