#pragma once
// Text is Windows-1252 bytes from file to wire; Unicode only at the Qt boundary.
#include <string>
#include <string_view>

namespace tavo::platform {

// Windows-1252 bytes to UTF-8. The five bytes that code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value, so
// every byte string survives a round trip.
std::string Cp1252ToUtf8(std::string_view bytes);

// UTF-8 to Windows-1252. Characters the code page cannot hold become '?'.
// Malformed UTF-8 sequences become '?' too.
std::string Utf8ToCp1252(std::string_view utf8);

}  // namespace tavo::platform
