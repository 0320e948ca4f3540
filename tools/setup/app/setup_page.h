#pragma once
// One page on the right of the setup tool's tree. A page that queued a job
// learns its outcome through OnJobResult, on the user-interface thread.
#include <QWidget>

#include "tools/setup/setup_worker.h"

namespace tavo::setup {

class CTSetupDlg;

class SetupPage : public QWidget {
    Q_OBJECT
public:
    SetupPage(CTSetupDlg* dialog, int index, const char* objectName);
    ~SetupPage() override;

    int Index() const { return index_; }
    virtual void OnJobResult(SetupJob job, bool ok);
    // The tree moved to this page / away from it.
    virtual void OnEnter();
    virtual void OnLeave();
    // The link settings changed: pages that show them rewrite them.
    virtual void RefreshLinkDisplay();

protected:
    // Enter and Escape inside a page are the dialog's OK and cancel: a page
    // ignores both, so they never end the tool and drop what is typed. A
    // focused button still takes its Enter before it reaches the page.
    void keyPressEvent(QKeyEvent* event) override;
    // Queues `job` with this page as the receiver of its result.
    void Queue(SetupJob job);
    CTSetupDlg* dialog_;

private:
    int index_;
};

}  // namespace tavo::setup
