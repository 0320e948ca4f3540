/*
 * Turns the lines of a language file into assignments and applies them, either to a window's
 * objects or to the table of message labels. ReadLanguageLines picks out one form's lines and
 * sorts each into a target kind; ApplyLanguageLines then finds the object by name and sets the
 * property that belongs to that kind. A line without an arrow ends the reading, but the
 * assignments before it are still applied and the reading error is returned afterwards. Both file
 * entry points share the reader and its error numbers.
 */
#include "workstation/core/language_file.h"

#include <QMetaProperty>
#include <QVariant>
#include <cctype>
#include <cerrno>

#include "platform/ascii_case.h"
#include "platform/atomic_file.h"
#include "platform/line_break_marks.h"
#include "platform/qt_text.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

constexpr int kErrFileNotFound = 53;
constexpr int kErrInvalidArgument = 5;
constexpr int kErrNoSuchProperty = 438;
constexpr int kErrNoSuchControl = 730;

// The tool-tip and description markers are followed by one letter ("$TP"),
// so the marker's three characters close the text.
std::string WithoutMarker(const std::string& text) {
    // "Guardar$TP" gives "Guardar"; a text shorter than the marker gives an empty one.
    return text.size() >= 3 ? text.substr(0, text.size() - 3) : std::string();
}

// Separates a control-array index from the name: "Text1(12)" gives control "Text1" and index 12.
// Without a parenthesis the index keeps its -1, and with no digit after the parenthesis it becomes
// 0.
void SplitIndex(const std::string& part, LanguageAssignment& a) {
    const std::size_t paren = part.find('(');
    if (paren == std::string::npos) {
        a.control = part;
        return;
    }
    a.control = part.substr(0, paren);
    int index = 0;
    for (std::size_t i = paren + 1; i < part.size() && std::isdigit(static_cast<unsigned char>(part[i])); ++i) {
        index = index * 10 + (part[i] - '0');
        // Stops long before an int could overflow: the index is at most 99999 when it is
        // multiplied, so it never passes 999999.
        if (index > 99999) break;
    }
    a.index = index;
}

using platform::ToQt;

platform::Result Fail(int number, const std::string& what) {
    return platform::Result::Fail(what, number, what);
}

// Sets the first of the named properties that the object has.
platform::Result SetTextProperty(QObject& object, std::initializer_list<const char*> names, const std::string& text) {
    for (const char* name : names) {
        // Asked first because setProperty on an undeclared name would only add a dynamic property,
        // and the missing caption would go unnoticed.
        if (object.metaObject()->indexOfProperty(name) >= 0) {
            object.setProperty(name, ToQt(text));
            return platform::Result::Ok();
        }
    }
    return Fail(kErrNoSuchProperty, "Object doesn't support this property or method: " + object.objectName().toStdString());
}

// Searches all levels below the parent, so a control inside a frame or a tab is found too; null
// when there is none.
QObject* FindNamed(QObject& parent, const std::string& name) { return parent.findChild<QObject*>(ToQt(name)); }

// A missing file carries the error number the windows report as "file not found".
platform::Result ReadLanguageFile(const std::string& path, std::string& bytes) {
    platform::Result read = platform::ReadWholeFile(path, bytes, platform::kDefinitionFileLimit);
    if (!read && read.errorNumber == ENOENT) read.errorNumber = kErrFileNotFound;
    return read;
}

}  // namespace

std::string ControlArrayName(std::string_view name, int index) {
    return std::string(name) + "(" + std::to_string(index) + ")";
}

LanguageLines ReadLanguageLines(std::string_view fileText, std::string_view formName) {
    LanguageLines result;
    for (const std::string& raw : platform::SplitLines(fileText)) {
        // The marks are expanded before the line is taken apart, while the untouched line is kept
        // for the error message.
        const std::string line = platform::ExpandLineBreakMarks(raw, "\r\n");
        const std::size_t dot = line.find('.');
        if (dot == std::string::npos) continue;
        // The form name must match exactly, including its case.
        if (std::string_view(line).substr(0, dot) != formName) continue;
        const std::size_t arrow = line.find("->", dot + 1);
        if (arrow == std::string::npos) {
            // The assignments read so far go back together with the error, so the caller can still
            // apply them.
            result.error = Fail(kErrInvalidArgument, "Invalid procedure call or argument: " + raw);
            return result;
        }
        const std::string part = line.substr(dot + 1, arrow - dot - 1);
        const std::string text = line.substr(arrow + 2);
        LanguageAssignment a;
        const bool toolTip = text.find("$T") != std::string::npos;
        // Toolbar lines are known by the start of the control name alone, in upper or lower case.
        // What follows the first dot is the button's key, not a control index.
        if (platform::AsciiUpper(part).rfind("TOOLBAR", 0) == 0) {
            const std::size_t keyDot = part.find('.');
            a.control = part.substr(0, keyDot);
            const std::string rest = keyDot == std::string::npos ? std::string() : part.substr(keyDot + 1);
            if (toolTip) {
                a.target = LanguageTarget::ToolbarToolTip, a.buttonKey = rest, a.text = WithoutMarker(text);
            } else if (text.find("$D") != std::string::npos) {
                a.target = LanguageTarget::ToolbarDescription, a.buttonKey = rest, a.text = WithoutMarker(text);
            } else if (rest.find('.') == std::string::npos) {
                a.target = LanguageTarget::ToolbarCaption, a.buttonKey = rest, a.text = text;
            } else {
                // "Toolbar1.File.Open->Abrir" gives control "Toolbar1", button key "File" and menu
                // key "Open".
                a.target = LanguageTarget::ToolbarMenuItem;
                a.buttonKey = rest.substr(0, rest.find('.'));
                a.menuKey = rest.substr(rest.find('.') + 1);
                a.text = text;
            }
        } else {
            a.target = toolTip ? LanguageTarget::ToolTip : LanguageTarget::Caption;
            a.text = toolTip ? WithoutMarker(text) : text;
            SplitIndex(part, a);
        }
        result.assignments.push_back(std::move(a));
    }
    return result;
}

// Works through the lines in order, so when two lines set the same property the later one wins.
// Nothing is undone when a line fails.
platform::Result ApplyLanguageLines(QObject& form, const std::vector<LanguageAssignment>& lines) {
    for (const LanguageAssignment& a : lines) {
        const bool toolbarLine = a.target == LanguageTarget::ToolbarCaption || a.target == LanguageTarget::ToolbarToolTip ||
                                 a.target == LanguageTarget::ToolbarDescription ||
                                 a.target == LanguageTarget::ToolbarMenuItem;
        QObject* target = &form;
        if (toolbarLine) {
            // The search narrows step by step, the button below its toolbar and the menu item
            // below its button, so the same key may occur in two toolbars.
            QObject* toolbar = FindNamed(form, a.control);
            QObject* button = toolbar ? FindNamed(*toolbar, a.buttonKey) : nullptr;
            target = button;
            // With no button found the target stays null, and the check below reports the line.
            if (button && a.target == LanguageTarget::ToolbarMenuItem) target = FindNamed(*button, a.menuKey);
            if (!target) return Fail(kErrNoSuchControl, "Control not found: " + a.control + "." + a.buttonKey);
        } else if (!a.control.empty()) {
            // An array element is found under its full object name, such as "Text1(12)".
            const std::string name = a.index >= 0 ? ControlArrayName(a.control, a.index) : a.control;
            target = FindNamed(form, name);
            if (!target) return Fail(kErrNoSuchControl, "Control not found: " + name);
        }
        platform::Result set;
        switch (a.target) {
        case LanguageTarget::ToolTip:
        case LanguageTarget::ToolbarToolTip: set = SetTextProperty(*target, {"toolTip"}, a.text); break;
        case LanguageTarget::ToolbarDescription: set = SetTextProperty(*target, {"statusTip"}, a.text); break;
        case LanguageTarget::Caption:
            // The window itself takes only a title. A control gets the first property it has of
            // the three, so one with both "text" and "title" changes its "text".
            set = target == &form ? SetTextProperty(*target, {"windowTitle"}, a.text)
                                  : SetTextProperty(*target, {"text", "title", "windowTitle"}, a.text);
            break;
        case LanguageTarget::ToolbarCaption:
        case LanguageTarget::ToolbarMenuItem: set = SetTextProperty(*target, {"text"}, a.text); break;
        }
        if (!set) return set;
    }
    return platform::Result::Ok();
}

platform::Result ApplyLanguageFile(QObject& form, const std::string& path) {
    std::string bytes;
    if (platform::Result read = ReadLanguageFile(path, bytes); !read) return read;
    const LanguageLines lines = ReadLanguageLines(bytes, form.objectName().toStdString());
    // Applied before the reading error is looked at: a failure here concerns an earlier line than
    // the one that stopped the reading, so it is the one to return.
    platform::Result applied = ApplyLanguageLines(form, lines.assignments);
    if (!applied) return applied;
    return lines.error;
}

platform::Result ApplyLanguageToMessages(const std::string& path, MessageLabels& labels) {
    std::string bytes;
    if (platform::Result read = ReadLanguageFile(path, bytes); !read) return read;
    // The form name is fixed because the message labels are listed under the editor, whichever
    // window is being translated.
    const LanguageLines lines = ReadLanguageLines(bytes, "FrmEditor");
    for (const LanguageAssignment& a : lines.assignments) {
        // The editor's own controls come with the editor window; only the
        // message labels are texts of the table.
        if (a.target != LanguageTarget::Caption || a.index >= 0 || !labels.Has(a.control)) continue;
        labels.SetText(a.control, a.text);
    }
    return lines.error;
}

}  // namespace tavo::core
