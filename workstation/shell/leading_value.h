#pragma once
// The number at the start of a text, read the way the editor's stored
// values and program declarations are written: an optional sign, digits,
// an optional point and fraction, an optional exponent, or "&H" followed by
// hexadecimal or "&O" followed by octal digits. A text that does not start
// with a number gives 0; the point is the only decimal separator.
#include <string_view>

namespace tavo::shell {

// Whether the text starts with a number as above.
bool StartsWithNumber(std::string_view text);

// The value of that number; 0 when there is none. "&H" and "&O" forms of up
// to 16 bits are 16-bit signed ("&HFFFF" is -1), as the controller's
// registers hold them; longer ones are 32-bit signed.
double LeadingValue(std::string_view text);

}  // namespace tavo::shell
