#pragma once
// Language texts that carry a value are printf-style formats written by
// translators. They are never handed to printf: this formatter fills
// "%s", "%d" and "%i" (and "%%") from typed arguments, in order, and leaves
// anything it does not expect as literal text, so no language file can
// crash a program or read memory it should not.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace tavo::platform {

using FormatArg = std::variant<std::string_view, std::int64_t>;

// A translator's "%999999999d" must not allocate a gigabyte.
constexpr int kMaxFormatWidth = 256;

// Fills each conversion from the next argument. A "%s" takes a text (a
// number is written in decimal); "%d"/"%i" take a number (a text argument is
// inserted as it stands). Flags, widths and precisions between '%' and the
// letter ("%02d", "%-5s", "%.3s") are honoured, widths and precisions up to
// kMaxFormatWidth; the size letters 'h' and 'l' ("%ld") are accepted and
// change nothing. A conversion without an argument left, or one the
// formatter does not know ("%x", "%n", "%*d"), is copied as written.
std::string FormatChecked(std::string_view format, std::initializer_list<FormatArg> args);

}  // namespace tavo::platform
