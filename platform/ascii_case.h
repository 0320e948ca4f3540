#pragma once
// Names in INI files, memory maps and window sets are compared the way the
// profile functions compare them: only a-z fold to A-Z, every other byte of
// the code page stands as it is.
#include <string>
#include <string_view>

namespace tavo::platform {

char AsciiUpper(char c);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

}  // namespace tavo::platform
