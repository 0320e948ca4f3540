/*
 * Carries calls from other threads to the thread this object lives on. Message and AskSimPin go
 * through Run and wait for their answer, while Post queues the job and returns.
 */
#include "tools/common/widgets/qt_gui_bridge.h"

#include <QThread>

#include "tools/common/widgets/cpin.h"

namespace tavo::tools {

QtGuiBridge::QtGuiBridge(int pinPromptControlId, QObject* parent)
    : QObject(parent), pinPromptControlId_(pinPromptControlId) {}

QtGuiBridge::~QtGuiBridge() = default;

void QtGuiBridge::Run(const std::function<void()>& job) {
    if (QThread::currentThread() == thread()) {
        // A blocking queued call to the own thread would deadlock, so the job runs directly.
        job();
    } else {
        QMetaObject::invokeMethod(this, job, Qt::BlockingQueuedConnection);
    }
}

platform::MsgAnswer QtGuiBridge::Message(const platform::MessageRequest& request) {
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;
    Run([&] { answer = platform::ShowMessage(request.text, request.title, request.buttons, request.icon); });
    return answer;
}

std::optional<std::string> QtGuiBridge::AskSimPin() {
    std::optional<std::string> pin;
    Run([&] {
        // Built inside the job, since widgets may only be created on the user-interface thread.
        CPIN dialog(pinPromptControlId_);
        if (dialog.exec() == QDialog::Accepted) pin = dialog.PinCode;
    });
    return pin;
}

void QtGuiBridge::Post(std::function<void()> job) {
    // Queued even from the same thread, so the job must not refer to the caller's locals.
    QMetaObject::invokeMethod(this, std::move(job), Qt::QueuedConnection);
}

}  // namespace tavo::tools
