#pragma once
// The workstation's language file: lines "Form.Control->Text" that replace
// the designed captions and tool tips of one window when it loads. Reading
// is separate from applying, so the rules are testable without any window.
#include <QObject>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavo::core {

class MessageLabels;

enum class LanguageTarget {
    Caption,             // a control's (or with no control, the window's) caption
    ToolTip,             // text carried "$T"
    ToolbarCaption,      // Toolbar1.Key
    ToolbarToolTip,      // Toolbar1.Key with "$T"
    ToolbarDescription,  // Toolbar1.Key with "$D"
    ToolbarMenuItem,     // Toolbar1.Key.MenuKey
};

struct LanguageAssignment {
    LanguageTarget target = LanguageTarget::Caption;
    std::string control;  // control name (a toolbar's name for toolbar lines); empty = the window
    int index = -1;       // control-array element, -1 for a plain control
    std::string buttonKey;
    std::string menuKey;
    std::string text;     // Windows-1252 bytes, "\n" already turned into CR LF
};

struct LanguageLines {
    std::vector<LanguageAssignment> assignments;
    // Set when a line of this window has no "->": application stops there,
    // as with any other faulty line of the window.
    platform::Result error;
};

// The assignments for `formName` from the file's text, in file order. Lines
// of other windows are passed over, and so are lines without any "." (an
// empty line, a stray remark): they name no window, so they must not stop
// the file for every window that reads past them.
LanguageLines ReadLanguageLines(std::string_view fileText, std::string_view formName);

// The objectName a control-array element carries: "Name(3)".
std::string ControlArrayName(std::string_view name, int index);

// Reads the file at `path` and applies its lines for the form's objectName
// to the form and the controls below it (found by objectName). Stops at the
// first line naming a control or a property the window does not have and
// returns that failure (error number 730 or 438); a missing file is a
// failure with error number 53. What was applied before a failure stays.
platform::Result ApplyLanguageFile(QObject& form, const std::string& path);

// The message texts live as captions of the editor window's hidden labels:
// its lines ("FrmEditor.LblName->text") replace the texts of the table.
// Returns the first line that names no label, as ApplyLanguageFile would.
platform::Result ApplyLanguageToMessages(const std::string& path, MessageLabels& labels);

// Applies already read assignments (same stopping rule).
platform::Result ApplyLanguageLines(QObject& form, const std::vector<LanguageAssignment>& lines);

}  // namespace tavo::core
