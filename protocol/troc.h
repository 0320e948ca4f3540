#pragma once
// The field splitter used for every "-" or "|" separated line of the
// program's INI files.
#include <string>
#include <string_view>

namespace tavo::protocol {

// The text Troc gives when the separator does not occur; callers compare
// with it.
inline constexpr std::string_view kTrocNo = "TrocNO";

// Field `n` (1 = before the first separator) of `text` split at every exact
// occurrence of `separator`. "TrocNO" when the separator does not occur at
// all (an empty separator never occurs); the last field when there are fewer
// than `n` separators or `n` is 0 or negative.
std::string Troc(std::string_view text, std::string_view separator, int n);

}  // namespace tavo::protocol
