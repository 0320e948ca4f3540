/*
 * Shows the progress of a program transfer that runs on a worker thread, and opens the dialogs
 * that the worker needs answered. The first show event queues the start of the worker, which
 * reaches the window only through DialogView and the bridge. The labels are found by object name,
 * so the numbers used by DialogView must match those given in the constructor. While the worker
 * runs, closing the window only asks it to cancel, and its Finish call ends the dialog. Job is
 * meant for afterwards, as it cancels and joins the worker before reading the outcome.
 */
#include "tools/loader/app/ctsend_dlg.h"

#include <QAction>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/cabout_dlg.h"
#include "tools/common/widgets/conex_reset.h"
#include "tools/common/widgets/language_text.h"
#include "tools/common/widgets/qt_gui_bridge.h"
#include "tools/loader/app/cdconfig.h"
#include "tools/loader/app/modem_retry_dlg.h"
#include "tools/loader/app/seleccion_equipo.h"
#include "tools/loader/app/tsend_pictures.h"

namespace tavo::loader {

using platform::FileNameToQt;
using platform::ToQt;

// The worker's view of the dialog: every call crosses to the user-interface
// thread through the bridge, queued for the fields, waited for the dialogs.
class DialogView : public LoaderView {
public:
    DialogView(CTSendDlg& dialog, tools::GuiBridge& bridge) : dialog_(dialog), bridge_(bridge) {}

    void ShowProgramPath(const std::string& path) override { Field("1001", FileNameToQt(path)); }
    void ShowProcess(const std::string& text) override { Field("1002", ToQt(text)); }
    void ShowState(const std::string& text) override { Field("1003", ToQt(text)); }
    void ShowTimeLeft(const std::string& text) override { Field("1004", ToQt(text)); }
    void ShowProgress(int permille, const std::string& percent) override {
        const QString text = ToQt(percent);
        // Captured by value, because the worker goes on at once and its arguments may be gone when
        // the user-interface thread gets here.
        bridge_.Post([this, permille, text] { dialog_.SetProgress(permille, text); });
    }
    std::optional<std::string> ChooseProgramFile() override {
        std::optional<std::string> chosen;
        // Run waits until the dialog has closed, so the lambda may write to the local result by
        // reference. The other dialogs below rely on the same wait.
        bridge_.Run([&] {
            QFileDialog dialog(&dialog_);
            dialog.setObjectName("OpenProgram");
            dialog.setFileMode(QFileDialog::ExistingFile);
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setDefaultSuffix("obj");
            dialog.setNameFilters({"Object Files (*.obj *.OBJ)", "PTavo Files (*.ppr *.PPR)",
                                   "Update Files (*.a21 *.A21)", "All Files (*)"});
            // Leaving the dialog without a file keeps `chosen` empty, which is how the worker
            // learns that nothing was picked.
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
                chosen = platform::FileNameFromQt(dialog.selectedFiles().front());
            }
        });
        return chosen;
    }
    std::optional<int> ChooseModel(const std::vector<TargetEntry>& table) override {
        std::optional<int> chosen;
        bridge_.Run([&] {
            SeleccionEquipo dialog(table, &dialog_);
            if (dialog.exec() == QDialog::Accepted && dialog.SelectedIndex() >= 0) chosen = dialog.SelectedIndex();
        });
        return chosen;
    }
    LinkDialogEnd EditLinkSettings(LinkSettings& link, const LoaderSettings& defaults) override {
        // Stays Other unless the dialog ends with one of the two codes tested below. The caller's
        // link is overwritten only after OK.
        LinkDialogEnd end = LinkDialogEnd::Other;
        bridge_.Run([&] {
            CDConfig dialog(link, defaults, &dialog_);
            const int result = dialog.exec();
            if (result == QDialog::Accepted) {
                link = dialog.Values();
                end = LinkDialogEnd::Ok;
            } else if (result == QDialog::Rejected) {
                end = LinkDialogEnd::Cancel;
            }
        });
        return end;
    }
    ModemRetryAnswer AskModemRetry(const std::string& message) override {
        ModemRetryAnswer answer = ModemRetryAnswer::GiveUp;
        // The namespace is needed: inside the class the plain name finds this member, which hides
        // the free function.
        bridge_.Run([&] { answer = loader::AskModemRetry(message, &dialog_); });
        return answer;
    }
    void ShowResetWindow(bool shown) override {
        bridge_.Post([this, shown] {
            tools::ConexReset* window = dialog_.ResetWindow();
            window->setEnabled(shown);
            window->setVisible(shown);
            if (shown) window->activateWindow();
        });
    }
    void ShowResetCount(const std::string& count) override {
        bridge_.Post([this, count] {
            dialog_.ResetWindow()->ResetCount = count;
            dialog_.ResetWindow()->ShowResetCount();
        });
    }
    void Finish(bool success) override {
        // Uses done rather than reject, since reject only cancels while the worker still counts as
        // running and the dialog would stay open.
        bridge_.Post([this, success] { dialog_.done(success ? QDialog::Accepted : QDialog::Rejected); });
    }

private:
    void Field(const char* id, const QString& text) {
        // Only the pointer `id` is captured, so it must outlive the queued call. The callers pass
        // string literals, which do.
        bridge_.Post([this, id, text] { dialog_.SetField(id, text); });
    }

    CTSendDlg& dialog_;
    tools::GuiBridge& bridge_;
};

namespace {

QLabel* Static(const QString& text, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    return label;
}

}  // namespace

CTSendDlg::CTSendDlg(const platform::SettingsStore& settings, platform::SharedStateLibrary& library,
                     LoaderOptions options, QWidget* parent)
    : QDialog(parent), reporter_(library), options_(std::move(options)) {
    setObjectName("CTSendDlg");
    setWindowTitle("TSEND");
    const QString aboutText = tools::LanguageQText("CTSendDlg.SysMenu.AboutMenu.");
    // An empty text in the language table leaves out the entry and, with it, the whole context
    // menu.
    if (!aboutText.isEmpty()) {
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        auto* about = new QAction(aboutText, this);
        about->setObjectName("AboutMenu");
        connect(about, &QAction::triggered, this, &CTSendDlg::ShowAbout);
        addAction(separator);
        addAction(about);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    setWindowIcon(TsendIcon());
    reporter_.Bind();

    setWindowTitle(tools::LanguageQText("CTSendDlg.Title."));
    auto* grid = new QGridLayout;
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.STATIC_NOM."), "1016", this), 0, 0);
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.IDC_NOMBRE.SIN_NOMBRE."), "1001", this), 0, 1, 1, 2);
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.STATIC_PROC."), "1017", this), 1, 0);
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.IDC_PROCESO.NINGUNO."), "1002", this), 1, 1, 1, 2);
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.STATIC_EST."), "1018", this), 2, 0);
    grid->addWidget(Static({}, "1003", this), 2, 1, 1, 2);
    grid->addWidget(Static(tools::LanguageQText("CTSendDlg.STATIC_TIM."), "1019", this), 3, 0);
    grid->addWidget(Static({}, "1004", this), 3, 1);
    auto* percent = Static("100 %", "1005", this);
    percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(percent, 3, 2);
    grid->setColumnStretch(1, 1);
    bar_ = new QProgressBar(this);
    bar_->setObjectName("1000");
    // One step per thousandth, matching the permille of SetProgress: 425 fills 42.5 percent of the
    // bar.
    bar_->setRange(0, 1000);
    bar_->setValue(0);
    bar_->setTextVisible(false);
    auto* cancel = new QPushButton(tools::LanguageQText("CTSendDlg.BCANCEL."), this);
    cancel->setObjectName("IDCANCEL");
    connect(cancel, &QPushButton::clicked, this, &CTSendDlg::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(bar_);
    layout->addLayout(buttons);
    resize(460, 200);
    // Comes after resize, because the offset is half of the dialog's own size.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    bridge_ = new tools::QtGuiBridge(1028, this);
    const platform::Result loaded = LoadTargetTable(settings, settings_, table_);
    if (!loaded) {
        // A model value out of range comes as a text naming the model and the setting.
        platform::ShowMessage(loaded.detail.empty() ? tools::LookupText(loaded.key) : loaded.detail, {},
                              platform::MsgButtons::Ok, platform::MsgIcon::Information);
        // Only noted here, as the dialog is not being shown yet and cannot be ended. StartWorker
        // reads the flag and closes it then.
        installError_ = true;
    }
    conexReset_ = new tools::ConexReset(this);
    conexReset_->setEnabled(false);
    conexReset_->hide();
    // Made last, after the bridge and the reset window that its calls go to.
    view_ = std::make_unique<DialogView>(*this, *bridge_);
}

CTSendDlg::~CTSendDlg() {
    // The worker holds references to the view, the bridge, the reporter, the settings and the
    // table. It must have ended before those members are destroyed, and it is told to stop before
    // the wait begins.
    if (worker_) {
        worker_->Cancel();
        worker_->Join();
    }
}

void CTSendDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window can be shown more than once, for example after being hidden, but the worker must
    // start only once.
    if (started_) return;
    started_ = true;
    // Queued so that the window has finished showing before StartWorker runs, which may close it
    // again right away.
    QMetaObject::invokeMethod(this, [this] { StartWorker(); }, Qt::QueuedConnection);
}

void CTSendDlg::StartWorker() {
    if (installError_) {
        EndWithoutWorker();
        return;
    }
    worker_ = std::make_unique<LoaderWorker>(*view_, *bridge_, reporter_, settings_, table_, options_);
    // Points into the worker, so it can be set only once the worker exists. It is set before Start
    // so that the window has the flag from the first moment of the run.
    conexReset_->ResetModeFlag = &worker_->ResetModeFlag();
    if (!worker_->Start()) {
        platform::ShowMessage(tools::LookupText("CTSendDlg.Inicicar.NO_HILO."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        EndWithoutWorker();
    }
}

void CTSendDlg::EndWithoutWorker() {
    // Tells Job that the run failed even if worker_ exists, as it does after a failed Start. The
    // failure is reported here because no worker runs to do it.
    endedWithoutWorker_ = true;
    reporter_.Report(false);
    QDialog::done(QDialog::Rejected);
}

tools::ToolJob CTSendDlg::Job() {
    if (endedWithoutWorker_) return tools::ToolJob::Failed;
    if (worker_) {
        // It has ended the dialog; what it knows is complete once it is gone.
        worker_->Cancel();
        worker_->Join();
        if (worker_->Succeeded()) return tools::ToolJob::Succeeded;
        if (worker_->HadProgram()) return tools::ToolJob::Failed;
    }
    // Reached when the worker never had a program. Cancelling the file choice then counts as no
    // job, but a path given in the options makes it a failure.
    return options_.programPath.empty() ? tools::ToolJob::None : tools::ToolJob::Failed;
}

void CTSendDlg::reject() {
    // The Cancel button, Escape and the window's close button all arrive here. The dialog stays
    // open until the worker has wound up and calls Finish, so its last messages still find the
    // window.
    if (worker_ && worker_->Running()) {
        worker_->Cancel();
        return;
    }
    QDialog::reject();
}

void CTSendDlg::SetField(const char* id, const QString& text) {
    // An id without a label is passed over silently, so a mistyped number shows up only as a field
    // that stays unchanged.
    if (auto* label = findChild<QLabel*>(id)) label->setText(text);
}

void CTSendDlg::SetProgress(int permille, const QString& percent) {
    bar_->setValue(permille);
    SetField("1005", percent);
}

void CTSendDlg::ShowAbout() {
    tools::CAboutDlg about(TsendIcon(), "1020", this);
    about.exec();
}

}  // namespace tavo::loader
