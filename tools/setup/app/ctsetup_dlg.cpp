/*
 * Builds the setup tool's main window and ties together the tree that picks a page, the pages that
 * queue jobs, and the worker that carries them out and reports through callbacks. Pages and worker
 * share the dialog's Settings, Setup and option members, so the constructor takes over outside
 * settings first, then creates the worker and the pages, and starts the worker last. Closing runs
 * the other way: the worker is asked to stop, its end callback closes the dialog, and the
 * destructor joins it before saving the settings.
 */
#include "tools/setup/app/ctsetup_dlg.h"

#include <QAction>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>

#include "platform/message_box.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/cabout_dlg.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/file_pages.h"
#include "tools/setup/app/link_page.h"
#include "tools/setup/app/setup_pages.h"
#include "tools/setup/app/tset_pictures.h"
#include "tools/setup/setup_cache.h"

namespace tavo::setup {
namespace {

using platform::SharedStateExport;

// The row gives the tree order and page is the index into pages_; the two differ at the end, where
// row 10 is page 11 and row 11 is page 10. A parent must stand in an earlier row, because its item
// has to exist when the child is built.
struct TreeEntry {
    const char* key;
    int parent;  // row of the parent entry, -1 for a root
    int page;
    QStyle::StandardPixmap picture;
};

// In tree order: the setup operations, the special ones, the link page.
constexpr TreeEntry kTree[] = {
    {"Arbol.SetupEquipo.", -1, 0, QStyle::SP_ComputerIcon},
    {"Arbol.Load.", 0, 1, QStyle::SP_DialogOpenButton},
    {"Arbol.Read.", 0, 2, QStyle::SP_ArrowDown},
    {"Arbol.Change.", 0, 3, QStyle::SP_FileDialogDetailedView},
    {"Arbol.Save.", 0, 4, QStyle::SP_DialogSaveButton},
    {"Arbol.Write.", 0, 5, QStyle::SP_ArrowUp},
    {"Arbol.Especiales.", -1, 6, QStyle::SP_DesktopIcon},
    {"Arbol.Ver.", 6, 7, QStyle::SP_MessageBoxInformation},
    {"Arbol.Clock.", 6, 8, QStyle::SP_BrowserReload},
    {"Arbol.Reset.", 6, 9, QStyle::SP_MediaSkipBackward},
    {"Arbol.Borrar.", 6, 11, QStyle::SP_TrashIcon},
    {"Arbol.Config.", -1, 10, QStyle::SP_DriveNetIcon},
};

}  // namespace

CTSetupDlg::CTSetupDlg(platform::SettingsStore& settings, platform::SharedStateLibrary& library,
                       std::string commandLineFile, std::string program, QWidget* parent)
    : QDialog(parent),
      Settings(ReadSetupSettings(settings)),
      CacheFolder(SetupCacheFolder(program)),
      store_(settings),
      library_(library),
      commandLineFile_(std::move(commandLineFile)),
      bridge_(std::make_unique<tools::QtGuiBridge>()) {
    setObjectName("CTSetupDlg");
    const QString aboutText = tools::LanguageQText("CTSetupDlg.SysMenu.AboutMenu.");
    if (!aboutText.isEmpty()) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        auto* about = new QAction(aboutText, this);
        about->setObjectName("AboutMenu");
        connect(about, &QAction::triggered, this, &CTSetupDlg::ShowAbout);
        addAction(separator);
        addAction(about);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    setWindowIcon(TsetIcon());
    // Runs before the worker and the pages are made, since it can change Settings and sets
    // modemLine_, which the worker is given below.
    BindLibrary();
    setWindowTitle(tools::LanguageQText("CTSetupDlg.Title."));

    tree_ = new QTreeWidget(this);
    tree_->setObjectName("1004");
    tree_->setHeaderHidden(true);
    tree_->setRootIsDecorated(true);
    tree_->setMouseTracking(true);
    tree_->setFixedWidth(220);
    auto* ok = new QPushButton(tools::LanguageQText("CTSetupDlg.IDOK."), this);
    ok->setObjectName("IDOK");
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    stack_ = new QStackedWidget(this);
    stack_->setMinimumSize(380, 340);
    status_ = new QLabel(this);
    status_->setObjectName("1139");
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);

    auto* left = new QVBoxLayout;
    left->addWidget(tree_, 1);
    left->addWidget(ok);
    auto* top = new QHBoxLayout;
    top->addLayout(left);
    top->addWidget(stack_, 0, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(line);
    layout->addWidget(status_);
    SetStatusText("Status.Ready.");

    SetupWorkerHost host;
    host.settings = &Settings;
    host.state = &Setup;
    host.cacheFolder = CacheFolder;
    host.resetKind = &ResetKind;
    host.readLiteralsWanted = &ReadLiteralsWanted;
    host.readDescriptionsWanted = &ReadDescriptionsWanted;
    host.eraseKind = &EraseKind;
    // pages_ is still empty here; Page(10) is looked up when the callback runs, so the pages must
    // be made before the worker starts. The cast relies on page 10 being the link page.
    host.lineChanged = [this] { static_cast<LinkPage*>(Page(10))->RefreshLinkPage(); };
    host.jobResult = [this](int page, SetupJob job, bool jobOk) { OnJobResult(page, job, jobOk); };
    host.status = [this](const std::string& key) { SetStatusText(key); };
    host.ended = [this] {
        // 0 means that no close was asked for, so the dialog stays open if the worker ends by
        // itself; 1 rejects and 2 accepts. QDialog::done is called directly because the override
        // would first check the worker again.
        const int code = endCode_;
        if (code) QDialog::done(code == 2 ? QDialog::Accepted : QDialog::Rejected);
    };
    worker_ = std::make_unique<SetupWorker>(std::move(host), bridge_.get());
    worker_->SetModemLine(modemLine_.modemLineUp, modemLine_.ownsModemLine);
    BuildOperationTree();
    pages_ = MakeSetupPages(this, settings, commandLineFile_);
    for (SetupPage* page : pages_) stack_->addWidget(page);
    // Connected before the first selection, so that SelectPage(0) also shows the page and calls
    // its OnEnter.
    connect(tree_, &QTreeWidget::currentItemChanged, this, &CTSetupDlg::OnSelectionChanged);
    SelectPage(0);

    if (!worker_->Start()) {
        workerFailed_ = true;
        platform::ShowMessage(tools::LookupText("CTSetupDlg.Inicicar.NO_HILO."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        // Ending is put off to the event loop: a done() inside the constructor would come before
        // exec() has begun and could not end it.
        QTimer::singleShot(0, this, [this] { QDialog::done(QDialog::Rejected); });
    }
}

// The worker holds pointers to members of this dialog, so it is joined before they go and before
// OnDestroy saves Settings.
CTSetupDlg::~CTSetupDlg() {
    if (worker_) {
        worker_->Stop();
        worker_->Join();
    }
    OnDestroy();
}

// Only a missing export is reported; another load failure leaves the dialog running on its own
// settings. ResultPending goes out as soon as the library is loaded, but the link values are taken
// over only when the MonitorStarted bit is set.
void CTSetupDlg::BindLibrary() {
    const auto status = library_.Load({SharedStateExport::GetTavoVisual, SharedStateExport::SetTSetup,
                                       SharedStateExport::GetModem, SharedStateExport::GetCfgRS,
                                       SharedStateExport::GetNumModem, SharedStateExport::GetIniModem,
                                       SharedStateExport::GetAvzRS});
    if (status == platform::SharedStateLibrary::LoadStatus::ExportMissing) {
        platform::ShowMessage("Funciones en TavoDll no encontradas");
        return;
    }
    if (status != platform::SharedStateLibrary::LoadStatus::Loaded) return;
    library_.SetTSetup(ResultPending);
    if ((library_.GetTavoVisual() & MonitorStarted) == 0) return;
    startedByWorkstation_ = true;
    const TakeOver line = TakeOverWorkstation(
        {library_.GetCfgRS(), library_.GetAvzRS(), library_.GetNumModem(), library_.GetIniModem(), library_.GetModem()},
        Settings);
    modemLine_ = line;
}

void CTSetupDlg::BuildOperationTree() {
    std::vector<QTreeWidgetItem*> items;
    for (const TreeEntry& entry : kTree) {
        auto* item = entry.parent < 0 ? new QTreeWidgetItem(tree_)
                                      : new QTreeWidgetItem(items[static_cast<std::size_t>(entry.parent)]);
        item->setText(0, tools::LanguageQText(entry.key));
        item->setIcon(0, style()->standardIcon(entry.picture));
        item->setData(0, Qt::UserRole, entry.page);
        // The three roots stand out in navy, as section headings.
        if (entry.parent < 0) item->setForeground(0, QColor(0, 0, 128));
        items.push_back(item);
    }
    tree_->expandAll();
}

// Looks for the page number, not the row: 11 finds the item in row 10. Making it current triggers
// OnSelectionChanged, which does the switch; if the item is already current, OnEnter is not called
// again.
void CTSetupDlg::SelectPage(int index) {
    for (QTreeWidgetItemIterator it(tree_); *it; ++it) {
        if ((*it)->data(0, Qt::UserRole).toInt() == index) {
            tree_->setCurrentItem(*it);
            return;
        }
    }
}

// The old page's OnLeave runs before the new page's OnEnter, and the change flags are looked at
// after both, so a flag raised in either call reaches the worker in the same switch. On the first
// selection there is no previous item and o is -1.
void CTSetupDlg::OnSelectionChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (!current) return;
    const int o = previous ? previous->data(0, Qt::UserRole).toInt() : -1;
    const int n = current->data(0, Qt::UserRole).toInt();
    stack_->setCurrentWidget(pages_[static_cast<std::size_t>(n)]);
    if (o >= 0) pages_[static_cast<std::size_t>(o)]->OnLeave();
    pages_[static_cast<std::size_t>(n)]->OnEnter();
    if (LinkSettingsChanged) {
        LinkSettingsChanged = false;
        worker_->ReopenLink();
        RefreshLinkDisplays();
    }
    if (PeripheralChanged) {
        PeripheralChanged = false;
        worker_->UpdatePeripheral();
        RefreshLinkDisplays();
    }
}

void CTSetupDlg::RefreshLinkDisplays() {
    for (SetupPage* page : pages_) page->RefreshLinkDisplay();
}

void CTSetupDlg::SetStatusText(const std::string& key) { status_->setText(tools::LanguageQText(key)); }

bool CTSetupDlg::QueueJob(SetupJob job, int page) { return worker_->QueueJob(job, page); }

QString CTSetupDlg::ParityName(int parity) const {
    static const char* const kKeys[] = {"Texto.Paridad.No.", "Texto.Paridad.Impar.", "Texto.Paridad.Par."};
    return parity >= 0 && parity < 3 ? tools::LanguageQText(kKeys[parity]) : QString();
}

void CTSetupDlg::OnJobResult(int page, SetupJob job, bool ok) {
    if (page >= 0 && page < kPageCount) pages_[static_cast<std::size_t>(page)]->OnJobResult(job, ok);
}

tools::ToolJob CTSetupDlg::Job() const {
    if (workerFailed_) return tools::ToolJob::Failed;
    if (commandLineFile_.empty()) return tools::ToolJob::None;
    return static_cast<LoadPage*>(Page(1))->CommandLineFileRead() ? tools::ToolJob::Succeeded : tools::ToolJob::Failed;
}

void CTSetupDlg::ShowAbout() {
    tools::CAboutDlg about(TsetIcon(), "1111", this);
    about.exec();
}

// Returns true when closing has to wait: the code is kept for the worker's end callback, which
// finishes the close. False means that no worker is running and the caller may close at once.
bool CTSetupDlg::EndWhenWorkerStopped(int endCode) {
    if (!worker_ || !worker_->Running()) return false;
    endCode_ = endCode;
    worker_->Stop();
    return true;
}

// accept() and reject() both come through here, so the OK button and Escape wait for the worker
// too.
void CTSetupDlg::done(int result) {
    if (EndWhenWorkerStopped(result == QDialog::Accepted ? 2 : 1)) return;
    QDialog::done(result);
}

void CTSetupDlg::closeEvent(QCloseEvent* event) {
    if (EndWhenWorkerStopped(1)) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void CTSetupDlg::OnDestroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (library_.IsLoaded() && startedByWorkstation_) library_.SetTSetup(ResultOk);
    WriteSetupSettings(store_, Settings);
}

}  // namespace tavo::setup
