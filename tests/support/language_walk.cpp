/*
 * Finds texts in a window that do not come from the language file. The constructor gathers the
 * texts the file assigns to its windows and joins them into one expression for composed messages,
 * which KeyedMessage() matches. Unkeyed() walks the window with its child widgets, menus and tool
 * bars and sends their texts through CheckText(), which reports as "path: text" what Keyed() does
 * not accept. Controls named in dataControls_ show values, so their own texts are passed over,
 * though their tips are still checked.
 */
#include "tests/support/language_walk.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QToolButton>
#include <QWidget>

#include "platform/atomic_file.h"
#include "platform/qt_text.h"
#include "workstation/core/language_file.h"

namespace tavo::testing_support {
namespace {

bool HasLetter(const QString& text) {
    for (QChar c : text) {
        if (c.isLetter()) return true;
    }
    return false;
}

// Builds the path from the object upwards, putting each parent's name in front. Parents without a
// name, or with one starting with "qt_", are skipped: a label "name" in an unnamed panel of the
// group "box" in "main" gives "main.box.name".
QString Path(const QObject& object, const QWidget& top) {
    if (&object == &top) return top.objectName();
    QString path = object.objectName();
    for (const QObject* o = object.parent(); o != nullptr && o != &top; o = o->parent()) {
        if (!o->objectName().isEmpty() && !o->objectName().startsWith("qt_")) path = o->objectName() + "." + path;
    }
    return top.objectName() + "." + path;
}

}  // namespace

LanguageWalk::LanguageWalk(const std::string& languageFilePath, std::set<QString> dataControls)
    : dataControls_(std::move(dataControls)) {
    std::string bytes;
    if (!platform::ReadWholeFile(languageFilePath, bytes, platform::kDefinitionFileLimit)) return;
    // Every window of the file, read by the workstation's own reader, so a
    // text counts exactly as the window would receive it.
    std::set<std::string> forms;
    for (const std::string& line : platform::SplitLines(bytes)) {
        const std::size_t dot = line.find('.');
        // A line counts when it has a dot and an arrow, and the part before its first dot is the
        // window's name. The set makes each window be read once, however many lines it has.
        if (dot != std::string::npos && line.find("->") != std::string::npos) forms.insert(line.substr(0, dot));
    }
    for (const std::string& form : forms) {
        for (const core::LanguageAssignment& a : core::ReadLanguageLines(bytes, form).assignments) {
            texts_.insert(platform::ToQt(a.text));
        }
    }
    // A message: one or more texts, blanks and line breaks between them; a
    // placeholder stands for any value on one line.
    static const QRegularExpression kPlaceholder(QStringLiteral("%[sdi]"));
    QStringList alternatives;
    for (const QString& text : texts_) {
        // A blank text would become an alternative that matches nothing at all and so let an empty
        // message pass.
        if (text.trimmed().isEmpty()) continue;
        QString pattern;
        qsizetype from = 0;
        // The pieces between placeholders are escaped, so a dot or bracket in a text stands for
        // itself. "Saved %d of %s" becomes "Saved ", any run without a line break, " of " and
        // another such run.
        for (auto it = kPlaceholder.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            pattern += QRegularExpression::escape(text.mid(from, m.capturedStart() - from)) + "[^\\r\\n]*?";
            from = m.capturedEnd();
        }
        alternatives << pattern + QRegularExpression::escape(text.mid(from));
    }
    // Anchored at both ends, so a single word from outside the file makes the whole message fail.
    messages_.setPattern("^(?:(?:" + alternatives.join('|') + ")\\s*)+$");
}

bool LanguageWalk::KeyedMessage(const std::string& message) const {
    return messages_.match(platform::ToQt(message)).hasMatch();
}

bool LanguageWalk::Keyed(const QString& text) const {
    // Text without a letter, such as "12:30", has nothing to translate and counts as keyed.
    if (text.isEmpty() || !HasLetter(text) || texts_.count(text) > 0) return true;
    // A language text followed by a value.
    for (const QString& t : texts_) {
        // With "Port: " in the file, "Port: COM1" passes. The minimum of three characters keeps a
        // very short text from covering everything that begins with it.
        if (t.size() >= 3 && text.startsWith(t)) return true;
    }
    return false;
}

void LanguageWalk::CheckText(const QString& where, const QString& text, std::vector<std::string>& out) const {
    if (!Keyed(text)) out.push_back((where + ": " + text).toStdString());
}

void LanguageWalk::CheckAction(const QString& where, const QAction& action, std::vector<std::string>& out) const {
    if (action.isSeparator() || !action.isVisible()) return;
    const QString name = where + "." + action.objectName();
    if (dataControls_.count(action.objectName()) == 0) CheckText(name, action.text(), out);
    // An action without a tip of its own shows its text as the tip, without
    // its accelerator mark and dots.
    QString plain = action.text();
    // "&Open..." gives "Open". A tip equal to that adds nothing to the text handled above; only a
    // different one is checked.
    plain.remove(QStringLiteral("...")).remove('&');
    if (action.toolTip() != plain) CheckText(name + " (tip)", action.toolTip(), out);
    if (const QMenu* menu = action.menu()) {
        // A menu of data is left out as a whole, with its title and items.
        if (dataControls_.count(menu->objectName()) > 0) return;
        CheckText(name, menu->title(), out);
        // Submenus are reached by recursion, and the path grows by one action name at each level.
        for (const QAction* item : menu->actions()) CheckAction(name, *item, out);
    }
}

std::vector<std::string> LanguageWalk::Unkeyed(const QWidget& window) const {
    std::vector<std::string> out;
    // findChildren goes through all levels but leaves out the window itself, so the window is put
    // in first.
    QList<const QWidget*> widgets{&window};
    for (const QWidget* w : window.findChildren<QWidget*>()) widgets.append(w);
    for (const QWidget* w : widgets) {
        // This asks whether the widget would show if the window did, so the window need not be on
        // screen.
        if (w != &window && !w->isVisibleTo(&window)) continue;
        const QString where = Path(*w, window);
        const bool data = dataControls_.count(w->objectName()) > 0;
        // Besides the window itself, a widget placed directly in an MDI subwindow has a caption of
        // its own.
        const bool form = w == &window || qobject_cast<const QMdiSubWindow*>(w->parentWidget()) != nullptr;
        if (form && !data) CheckText(where + " (caption)", w->windowTitle(), out);
        if (!data) {
            if (const auto* label = qobject_cast<const QLabel*>(w)) CheckText(where, label->text(), out);
            if (const auto* box = qobject_cast<const QGroupBox*>(w)) CheckText(where, box->title(), out);
            if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
                const auto* tool = qobject_cast<const QToolButton*>(w);
                // A tool button with a default action takes its text and tip from that action, so
                // the button itself is not checked for them.
                if (tool == nullptr || tool->defaultAction() == nullptr) CheckText(where, button->text(), out);
            }
        }
        // A tip that repeats what its control shows is that value.
        QString shown;
        if (const auto* edit = qobject_cast<const QLineEdit*>(w)) shown = edit->text();
        if (const auto* label = qobject_cast<const QLabel*>(w)) shown = label->text();
        const auto* tool = qobject_cast<const QToolButton*>(w);
        // This stands outside the data test on purpose of scope: a data control's tip is checked
        // too, unless it equals the text shown.
        if (w->toolTip() != shown && (tool == nullptr || tool->defaultAction() == nullptr))
            CheckText(where + " (tip)", w->toolTip(), out);
        if (const auto* bar = qobject_cast<const QMenuBar*>(w)) {
            for (const QAction* a : bar->actions()) CheckAction(where, *a, out);
        }
        if (const auto* bar = qobject_cast<const QToolBar*>(w)) {
            for (const QAction* a : bar->actions()) CheckAction(where, *a, out);
        }
    }
    return out;
}

}  // namespace tavo::testing_support
