#pragma once
// The loader's main dialog for the whole run: the file name, the step, the
// state line, the time left, the percent and the bar, and Cancel. Its
// start-up binds TavoDll, reads the model table and starts the worker; the
// worker writes the fields, asks its questions and ends the dialog, all
// through the bridge.
#include <QDialog>
#include <memory>
#include <vector>

#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "tools/common/tool_exit.h"
#include "tools/loader/loader_result_reporter.h"
#include "tools/loader/loader_worker.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace tavo::tools {
class ConexReset;
class QtGuiBridge;
}  // namespace tavo::tools

namespace tavo::loader {

class DialogView;

class CTSendDlg : public QDialog {
    Q_OBJECT
public:
    CTSendDlg(const platform::SettingsStore& settings, platform::SharedStateLibrary& library, LoaderOptions options,
              QWidget* parent = nullptr);
    ~CTSendDlg() override;

    // Cancel, Escape and the close box: the worker stops after its current
    // exchange and ends the dialog itself.
    void reject() override;

    const LoaderResultReporter& Reporter() const { return reporter_; }
    // The run's job for the exit status, once the dialog has ended: the load
    // of the program given or chosen; none when no program was given and the
    // file dialog was closed.
    tools::ToolJob Job();
    LoaderWorker* Worker() { return worker_.get(); }
    tools::ConexReset* ResetWindow() { return conexReset_; }
    void ShowAbout();

    // The value fields, for the worker's view.
    void SetField(const char* id, const QString& text);
    void SetProgress(int permille, const QString& percent);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void StartWorker();
    // Ends the dialog before any worker ran, with the failure reported.
    void EndWithoutWorker();

    LoaderResultReporter reporter_;
    LoaderSettings settings_;
    std::vector<TargetEntry> table_;
    LoaderOptions options_;
    bool installError_ = false;
    bool endedWithoutWorker_ = false;
    bool started_ = false;

    tools::QtGuiBridge* bridge_;
    tools::ConexReset* conexReset_;
    std::unique_ptr<DialogView> view_;
    std::unique_ptr<LoaderWorker> worker_;
    QProgressBar* bar_;
};

}  // namespace tavo::loader
