#include "tools/setup/app/setup_page.h"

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

void SetupPage::Queue(SetupJob job) { dialog_->QueueJob(job, index_); }

}  // namespace tavo::setup
