#pragma once
// Blanks around names and values in the system's text files are spaces and
// tabs, as the profile functions take them.
#include <string_view>

namespace tavo::platform {

std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace tavo::platform
