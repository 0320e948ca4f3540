#pragma once
// The language dump: for a translator, one language line for the caption
// and one for the tool tip of every control of every loaded window, with the
// texts the controls hold now, appended to a file. The widget layer lists
// the windows; the lines and the file are made here.
#include <optional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::shell {

struct DumpControl {
    std::string name;                    // "Name" or, for an array element, "Name(3)"
    std::optional<std::string> caption;  // none: the control has no caption
    std::optional<std::string> toolTip;  // none or empty: no tool-tip line
};

struct DumpWindow {
    std::string name;
    std::string caption;
    std::vector<DumpControl> controls;
};

// The lines, each ended by CR LF. A line break inside a text is written as
// backslash and "n", which the language file reader turns back into a
// line break, so every line stays one line of the file.
std::string LanguageDumpText(const std::vector<DumpWindow>& windows);

// Appends the lines to the file at `path` (created when missing). A file
// that cannot be opened is a failure naming it, and nothing is written.
platform::Result AppendLanguageDump(const std::string& path, const std::vector<DumpWindow>& windows);

}  // namespace tavo::shell
