/*
 * Shows message requests as modal Qt boxes and sounds beeps through Qt, once InstallQtMessageBoxes
 * has registered the two handlers. A request runs directly on the GUI thread, is passed there and
 * waited for from another thread, and goes to the console when there is no QApplication. The list
 * from ButtonsOf serves twice: it fills the box and translates the click back into a MsgAnswer.
 */
#include "platform/widgets/qt_message_boxes.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

#include <utility>
#include <vector>

#include "platform/message_box.h"
#include "platform/qt_text.h"

namespace tavo::platform {
namespace {

// The buttons of each kind in the order the system shows them; the first is
// the default, as on the original platform.
std::vector<std::pair<QMessageBox::StandardButton, MsgAnswer>> ButtonsOf(MsgButtons buttons) {
    using B = QMessageBox::StandardButton;
    switch (buttons) {
        case MsgButtons::Ok: return {{B::Ok, MsgAnswer::Ok}};
        case MsgButtons::OkCancel: return {{B::Ok, MsgAnswer::Ok}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::YesNo: return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}};
        case MsgButtons::YesNoCancel:
            return {{B::Yes, MsgAnswer::Yes}, {B::No, MsgAnswer::No}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::RetryCancel: return {{B::Retry, MsgAnswer::Retry}, {B::Cancel, MsgAnswer::Cancel}};
        case MsgButtons::AbortRetryIgnore:
            return {{B::Abort, MsgAnswer::Abort}, {B::Retry, MsgAnswer::Retry}, {B::Ignore, MsgAnswer::Ignore}};
    }
    // Reached only by a value outside the enumerators; the list is thus never empty, which front()
    // and back() in RunMessageBox depend on.
    return {{B::Ok, MsgAnswer::Ok}};
}

QMessageBox::Icon IconOf(MsgIcon icon) {
    switch (icon) {
        case MsgIcon::None: return QMessageBox::NoIcon;
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgAnswer RunMessageBox(const MessageRequest& request) {
    const QString title = request.title.empty() ? QApplication::applicationName() : ToQt(request.title);
    QMessageBox box(IconOf(request.icon), title, ToQt(request.text), QMessageBox::NoButton,
                    QApplication::activeWindow());
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& [button, answer] : buttons) box.addButton(button);
    box.setDefaultButton(buttons.front().first);
    box.exec();
    // Without a clicked button this is NoButton, which matches no entry, so the loop below finds
    // nothing.
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& [button, answer] : buttons) {
        if (button == clicked) return answer;
    }
    // Closed without a button (only possible where Escape has no button of
    // its own to press): the box's way out is Cancel where it has one.
    for (const auto& [button, answer] : buttons) {
        if (answer == MsgAnswer::Cancel) return answer;
    }
    // With no Cancel the last button answers: No for YesNo, Ignore for AbortRetryIgnore, Ok for a
    // lone Ok.
    return buttons.back().second;
}

bool OnGuiThread(const QCoreApplication* app) { return QThread::currentThread() == app->thread(); }

MsgAnswer ShowQtMessage(const MessageRequest& request) {
    // The cast also gives null for a plain QCoreApplication, which cannot show widgets.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return ShowMessageOnConsole(request);
    if (OnGuiThread(app)) return RunMessageBox(request);
    // This answer stands if the call cannot be delivered to the GUI thread.
    MsgAnswer answer = FirstButtonAnswer(request.buttons);
    // The calling thread sleeps until the box is closed, which keeps the captured request and the
    // answer alive meanwhile. The same connection from the GUI thread itself would deadlock, hence
    // the check before it. The GUI thread must be processing events for the box to appear.
    QMetaObject::invokeMethod(
        app, [&request] { return RunMessageBox(request); }, Qt::BlockingQueuedConnection, &answer);
    return answer;
}

void QtBeep() {
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr) return;
    if (OnGuiThread(app)) {
        QApplication::beep();
    } else {
        // A beep has no result to wait for, so it is queued and the caller goes on at once.
        QMetaObject::invokeMethod(app, [] { QApplication::beep(); }, Qt::QueuedConnection);
    }
}

}  // namespace

void InstallQtMessageBoxes() {
    // The handlers look up the application at each call, not here.
    SetMessageHandler(ShowQtMessage);
    SetBeepHandler(QtBeep);
}

}  // namespace tavo::platform
