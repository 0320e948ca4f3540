#pragma once
// Letter case and blanks of Windows-1252 text, as the compiler compares words.
#include <string>
#include <string_view>

namespace tavo::compiler {

// Upper case of the code page: a-z, the accented letters (à-þ except ÷),
// š, œ, ž and ÿ; every other byte unchanged.
char ToUpperAnsi(char c);
std::string ToUpperAnsi(std::string_view text);

// Without blanks and tabs at the front / at both ends.
std::string_view TrimLeadingBlanks(std::string_view text);
std::string_view TrimBlanks(std::string_view text);

}  // namespace tavo::compiler
