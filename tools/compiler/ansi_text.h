#pragma once
// Letter case and blanks of Windows-1252 text, as the compiler compares words.
#include <string>
#include <string_view>

#include "platform/blanks.h"

namespace tavo::compiler {

// Upper case of the code page: a-z, the accented letters (à-þ except ÷),
// š, œ, ž and ÿ; every other byte unchanged.
char ToUpperAnsi(char c);
std::string ToUpperAnsi(std::string_view text);

// Blanks and tabs are trimmed as in every text file of the system.
using platform::TrimBlanks;
using platform::TrimLeadingBlanks;

}  // namespace tavo::compiler
