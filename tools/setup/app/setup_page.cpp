/*
 * Supplies the base behaviour of a page: hooks that do nothing until a page overrides them, and
 * jobs queued under the page's own index so that the result can find its way back.
 */
#include "tools/setup/app/setup_page.h"

#include <QKeyEvent>

#include "tools/setup/app/ctsetup_dlg.h"

namespace tavo::setup {

SetupPage::SetupPage(CTSetupDlg* dialog, int index, const char* objectName)
    : QWidget(nullptr), dialog_(dialog), index_(index) {
    setObjectName(objectName);
}

SetupPage::~SetupPage() = default;

void SetupPage::OnJobResult(SetupJob, bool) {}
void SetupPage::OnEnter() {}
void SetupPage::OnLeave() {}
void SetupPage::RefreshLinkDisplay() {}

void SetupPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        // An accepted key event is not passed on to the parent widget.
        event->accept();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SetupPage::Queue(SetupJob job) { dialog_->QueueJob(job, index_); }

}  // namespace tavo::setup
