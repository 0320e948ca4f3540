/*
 * Collects the open and hidden windows of the program with the captions and tool tips of their
 * named controls. LoadedWindows first settles which widgets count as windows and in what order,
 * then lets ControlWalk descend through each one's object tree. The walk is given the whole set of
 * windows so that it stops where another window begins, and a control is not listed under two
 * windows. It only reads the widgets; texts are converted on the way out with platform::FromQt.
 */
#include "workstation/shell/widgets/loaded_windows.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <algorithm>
#include <set>

#include "platform/qt_text.h"

namespace tavo::shell {
namespace {

// An action's tool tip reads back as its text when none was set.
bool OwnToolTip(const QAction& action) {
    // Rebuilds the tip that Qt derives from the text: "A&cerca de..." becomes "Acerca de". A tip
    // equal to that counts as not set, so it is not listed as one of the action's own.
    QString plain = action.text();
    plain.remove('&');
    if (plain.endsWith("...")) plain.chop(3);
    return !action.toolTip().isEmpty() && action.toolTip() != plain;
}

// No value means that the object has no caption at all; an empty string is a caption that happens
// to be empty, and Walk still lists it.
std::optional<QString> Caption(const QObject& object) {
    if (const auto* action = qobject_cast<const QAction*>(&object)) {
        return action->isSeparator() ? QString("-") : action->text();
    }
    if (const auto* menu = qobject_cast<const QMenu*>(&object)) return menu->title();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&object)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(&object)) {
        // A label that shows a picture is a picture: it has no caption.
        if (label->text().isEmpty() && !label->pixmap().isNull()) return std::nullopt;
        return label->text();
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(&object)) return frame->title();
    return std::nullopt;
}

// A widget gives its tip even when that is empty, so a named widget is listed in any case.
std::optional<QString> ToolTip(const QObject& object) {
    if (const auto* action = qobject_cast<const QAction*>(&object)) {
        return OwnToolTip(*action) ? std::optional<QString>(action->toolTip()) : std::nullopt;
    }
    if (const auto* widget = qobject_cast<const QWidget*>(&object)) return widget->toolTip();
    return std::nullopt;
}

class ControlWalk {
public:
    explicit ControlWalk(const std::set<const QObject*>& forms) : forms_(forms) {}

    // Goes depth first and in child order. An object without a usable name is not listed, but its
    // children are still visited, so controls inside unnamed containers are found.
    void Walk(const QObject& parent, std::vector<DumpControl>& controls) const {
        for (const QObject* child : parent.children()) {
            // Another window's controls are its own; a child window of the
            // main window is a window of its own.
            if (forms_.count(child) || qobject_cast<const QMdiSubWindow*>(child)) continue;
            const auto* widget = qobject_cast<const QWidget*>(child);
            // A menu is a window to Qt, yet it belongs to the form that owns it, so menus are
            // walked and other top-level widgets skipped.
            if (widget && widget->isWindow() && !qobject_cast<const QMenu*>(widget)) continue;
            const QString name = child->objectName();
            if (!name.isEmpty() && !name.startsWith("qt_")) {
                DumpControl control;
                control.name = name.toStdString();
                if (const auto caption = Caption(*child)) control.caption = platform::FromQt(*caption);
                if (const auto tip = ToolTip(*child)) control.toolTip = platform::FromQt(*tip);
                // Named objects that are neither actions nor widgets, such as layouts, have
                // neither text and add no entry.
                if (control.caption || control.toolTip) controls.push_back(std::move(control));
            }
            Walk(*child, controls);
        }
    }

private:
    const std::set<const QObject*>& forms_;
};

}  // namespace

std::vector<DumpWindow> LoadedWindows(QMainWindow& main, QMdiArea& children) {
    std::vector<QWidget*> forms{&main};
    for (QMdiSubWindow* frame : children.subWindowList(QMdiArea::CreationOrder)) {
        if (frame->widget()) forms.push_back(frame->widget());
    }
    std::vector<QWidget*> others;
    for (QWidget* widget : QApplication::allWidgets()) {
        // Child window frames are left out because the widget inside them is already in forms.
        if (!widget->isWindow() || qobject_cast<QMenu*>(widget) || qobject_cast<QMdiSubWindow*>(widget)) continue;
        if (widget->objectName().isEmpty() || widget->objectName().startsWith("qt_")) continue;
        if (std::find(forms.begin(), forms.end(), widget) == forms.end()) others.push_back(widget);
    }
    // QApplication::allWidgets promises no order; sorting by name makes the result repeatable, and
    // windows of equal name keep the order they came in.
    std::stable_sort(others.begin(), others.end(),
                     [](const QWidget* a, const QWidget* b) { return a->objectName() < b->objectName(); });
    forms.insert(forms.end(), others.begin(), others.end());

    // ControlWalk keeps only a reference to this set, so the set has to live as long as the walk.
    const std::set<const QObject*> formSet(forms.begin(), forms.end());
    const ControlWalk walk(formSet);
    std::vector<DumpWindow> windows;
    for (const QWidget* form : forms) {
        DumpWindow window;
        window.name = form->objectName().toStdString();
        window.caption = platform::FromQt(form->windowTitle());
        walk.Walk(*form, window.controls);
        windows.push_back(std::move(window));
    }
    return windows;
}

}  // namespace tavo::shell
