#pragma once
// The setup tool's main dialog: the operation tree on the left, one page at
// a time on the right, the status line below. It owns the link settings, the
// setup in hand and the worker that talks to the controller; it binds
// TavoDll and takes the workstation's settings when the workstation started
// it, and writes its settings back when it goes.
#include <QDialog>
#include <array>
#include <atomic>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "tools/common/tool_exit.h"
#include "tools/common/widgets/qt_gui_bridge.h"
#include "tools/setup/setup_settings.h"
#include "tools/setup/setup_state.h"
#include "tools/setup/setup_worker.h"

class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace tavo::setup {

class SetupPage;
class LoadPage;

inline constexpr int kPageCount = 12;

class CTSetupDlg : public QDialog {
    Q_OBJECT
public:
    CTSetupDlg(platform::SettingsStore& settings, platform::SharedStateLibrary& library,
               std::string commandLineFile, std::string program, QWidget* parent = nullptr);
    ~CTSetupDlg() override;

    // What the pages and the worker share through the dialog.
    SetupSettings Settings;
    SetupState Setup;
    std::string CacheFolder;
    std::atomic<std::uint8_t> ResetKind {0};
    std::atomic<std::uint8_t> EraseKind {0};
    std::atomic<bool> ReadLiteralsWanted {false};
    std::atomic<bool> ReadDescriptionsWanted {false};
    bool LinkSettingsChanged = false;
    bool PeripheralChanged = false;
    bool LoadPageStale = false;
    bool ReadPageStale = false;

    void SetStatusText(const std::string& key);
    bool QueueJob(SetupJob job, int page);
    bool JobRunning() const { return worker_ && worker_->JobRunning(); }
    bool StartedByWorkstation() const { return startedByWorkstation_; }
    // "Texto.Paridad.No." ... by Paridad.
    QString ParityName(int parity) const;
    // Shows the page with this tree parameter, as a click on its item would.
    void SelectPage(int index);
    SetupPage* Page(int index) const { return pages_[static_cast<std::size_t>(index)]; }
    SetupWorker& Worker() { return *worker_; }
    // The run's job for the exit status: reading the setup file given on the
    // command line; none without one.
    tools::ToolJob Job() const;
    void ShowAbout();

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BindLibrary();
    void BuildOperationTree();
    void OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);
    void OnJobResult(int page, SetupJob job, bool ok);
    void RefreshLinkDisplays();
    // Closing waits for the worker: it finishes its job, hangs up a line it
    // owns and closes the port first.
    bool EndWhenWorkerStopped(int endCode);
    void OnDestroy();

    platform::SettingsStore& store_;
    platform::SharedStateLibrary& library_;
    std::string commandLineFile_;
    bool startedByWorkstation_ = false;
    TakeOver modemLine_;
    bool destroyed_ = false;
    bool workerFailed_ = false;
    int endCode_ = 0;
    std::unique_ptr<tools::QtGuiBridge> bridge_;
    std::unique_ptr<SetupWorker> worker_;
    QTreeWidget* tree_;
    QStackedWidget* stack_;
    QLabel* status_;
    std::array<SetupPage*, kPageCount> pages_ {};
};

}  // namespace tavo::setup
