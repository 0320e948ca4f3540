/*
 * Runs one compile as a chain of queued phases: the first show event posts OpenSource, and the
 * result of each phase names the next until none is left. The compiler reaches the window through
 * the CompilerHost methods, which write the log, fill the fields and ask for a file or a model.
 * CompileEnded passes the outcome to the reporter, whose answer decides whether the window closes
 * at once. Closing and destruction both lead to OnDestroy, whose flag also stops phases still in
 * the queue.
 */
#include "tools/compiler/app/ctcomp_dlg.h"

#include <QAction>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/file_name_text.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/print_dialog.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/common/widgets/cabout_dlg.h"
#include "tools/compiler/app/log_printer.h"
#include "tools/compiler/app/sel_equipo.h"
#include "tools/compiler/app/tcomp_pictures.h"
#include "tools/compiler/source_files.h"

namespace tavo::compiler {

namespace {

using platform::ToQt;

// The log holds CR LF line ends; the box keeps lines apart by LF alone.
QString LogText(const std::string& bytes) {
    QString text = ToQt(bytes);
    text.remove(QLatin1Char('\r'));
    return text;
}

// The id becomes the object name, and the parent owns the label.
QLabel* Static(const QString& text, const char* id, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(id);
    return label;
}

}  // namespace

// The reporter keeps a reference to the library, so the library must outlive this dialog.
CTCompDlg::CTCompDlg(const platform::SettingsStore& settings, platform::SharedStateLibrary& library,
                     CTCompDlgOptions options, QWidget* parent)
    : QDialog(parent), reporter_(library) {
    setObjectName("CTCompDlg");
    setWindowTitle("TCOMP");

    // The about entry sits in the window's own menu, as the system menu of
    // the original held it; an empty text leaves it out.
    const QString aboutText = tools::LanguageQText("CTCompDlg.SysMenu.AboutMenu.");
    if (!aboutText.isEmpty()) {
        about_ = new QAction(aboutText, this);
        about_->setObjectName("AboutMenu");
        connect(about_, &QAction::triggered, this, &CTCompDlg::ShowAbout);
        auto* separator = new QAction(this);
        separator->setSeparator(true);
        addAction(separator);
        addAction(about_);
        setContextMenuPolicy(Qt::ActionsContextMenu);
    }
    setWindowIcon(TcompIcon());

    // Must come before the compile can end, because CompileEnded relies on the flags read here.
    reporter_.Bind();

    setWindowTitle(tools::LanguageQText("CTCompDlg.Title."));

    auto* fileCaption = Static(tools::LanguageQText("CTCompDlg.STATIC_FILE."), "1001", this);
    // The source path, empty until one is chosen.
    sourcePath_ = Static(platform::FileNameToQt(options.sourcePath), "1004", this);
    sourcePath_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* modelCaption = Static(tools::LanguageQText("CTCompDlg.STATIC_MODELO."), "1002", this);
    modelName_ = Static({}, "1005", this);
    auto* updateCaption = Static(tools::LanguageQText("CTCompDlg.STATIC_ACTUALIZACION."), "1010", this);
    updateText_ = Static({}, "1011", this);

    log_ = new QPlainTextEdit(this);
    log_->setObjectName("1000");
    log_->setLineWrapMode(QPlainTextEdit::NoWrap);
    log_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    log_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab stops fall every eight columns, which holds because the font has a fixed width.
    log_->setTabStopDistance(log_->fontMetrics().horizontalAdvance(QString(8, ' ')));
    // The log box covers most of the window: its edit menu offers the about entry too.
    log_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(log_, &QWidget::customContextMenuRequested, this, &CTCompDlg::ShowLogMenu);

    auto* printButton = new QToolButton(this);
    printButton->setObjectName("1014");
    printButton->setToolTip("IMPRESORA");
    const QPixmap raised = PrinterPicture(false);
    QIcon printer;
    printer.addPixmap(raised, QIcon::Normal, QIcon::Off);
    printer.addPixmap(PrinterPicture(true), QIcon::Active, QIcon::On);
    printButton->setIcon(printer);
    // Taking the picture's own size keeps the icon from being scaled.
    printButton->setIconSize(raised.size());
    printButton->setAutoRaise(false);
    connect(printButton, &QToolButton::clicked, this, &CTCompDlg::OnPrintLog);

    cancel_ = new QPushButton(tools::LanguageQText("CTCompDlg.BCANCEL."), this);
    cancel_->setObjectName("IDCANCEL");
    cancel_->setDefault(true);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->addWidget(fileCaption, 0, 0);
    fields->addWidget(sourcePath_, 0, 1, 1, 3);
    fields->addWidget(modelCaption, 1, 0);
    fields->addWidget(modelName_, 1, 1);
    fields->addWidget(updateCaption, 1, 2);
    fields->addWidget(updateText_, 1, 3);
    fields->setColumnStretch(1, 1);
    fields->setColumnStretch(3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printButton);
    buttons->addStretch(1);
    buttons->addWidget(cancel_);
    buttons->addStretch(1);
    // Blank space as wide as the print button balances it on the other side, so the cancel button
    // sits in the middle.
    buttons->addSpacing(printButton->sizeHint().width());
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(log_, 1);
    layout->addLayout(buttons);
    resize(640, 420);
    // Puts the window's centre on the screen's. With 1920 by 1040 free at 0,0 and a 640 by 420
    // window, 959,519 minus 319,209 gives 640,310.
    if (const QScreen* screen = this->screen()) move(screen->availableGeometry().center() - rect().center());

    CompilerOptions compilerOptions;
    // The path is moved away here, so the label above had to be filled first.
    compilerOptions.sourcePath = std::move(options.sourcePath);
    compilerOptions.programFolder = std::move(options.programFolder);
    // Created last: it receives this dialog as its host, and the host methods use the widgets made
    // above.
    compiler_ = std::make_unique<Compiler>(*this, settings, std::move(compilerOptions));
}

CTCompDlg::~CTCompDlg() {
    // Covers a dialog destroyed without having been closed; after done it does nothing.
    OnDestroy();
    // The compiler goes first: it may still call back into this host.
    compiler_.reset();
}

void CTCompDlg::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only the first showing starts the one compile of this run.
    if (!phase1Posted_ && !compiler_->Phase1Started()) {
        // Set before posting, so hiding and showing the window again before the phase has run does
        // not post it twice.
        phase1Posted_ = true;
        PostPhase(Phase::OpenSource);
    }
}

void CTCompDlg::PostPhase(Phase phase) {
    // Queued to this window: a phase posted to a window that is gone is
    // dropped with it.
    QMetaObject::invokeMethod(this, [this, phase] { RunPhase(phase); }, Qt::QueuedConnection);
}

void CTCompDlg::RunPhase(Phase phase) {
    // A phase queued before the window closed can still arrive while the object lives; it must not
    // start work after the clean-up.
    if (destroyed_) return;
    const std::optional<Phase> next = compiler_->RunPhase(phase);
    // Tested again because the window may have closed during the phase, for instance through
    // CompileEnded or while a file dialog was open.
    if (next && !destroyed_) PostPhase(*next);
}

// QDialog's accept and reject both end here, so Cancel, Escape and the close box share this
// clean-up.
void CTCompDlg::done(int result) {
    QDialog::done(result);
    OnDestroy();
}

void CTCompDlg::OnDestroy() {
    if (destroyed_) return;
    // Set first, so a nested call returns at once and the steps below run only once.
    destroyed_ = true;
    // Closing in the middle of a compile is thus reported as failed; a result already sent stays.
    reporter_.NotifyIfUnreported();
    compiler_->DeleteIncompleteOutputs();
}

void CTCompDlg::AppendLog(const std::string& text) {
    // At the end, whatever the user did in the box meanwhile: typed text
    // stays. The compiler's lines are no edit of the user's and cannot be
    // undone; writing them empties the undo history, as setting the box's
    // whole text would.
    QTextDocument* document = log_->document();
    document->setUndoRedoEnabled(false);
    // A cursor of its own leaves the user's selection out of the insertion, which would otherwise
    // replace the selected text.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(LogText(text));
    document->setUndoRedoEnabled(true);
    // Moves the visible caret to the end, so the box follows the newest line.
    log_->setTextCursor(cursor);
    log_->ensureCursorVisible();
}

// Unlike AppendLog, this also discards whatever the user typed into the box.
void CTCompDlg::ReplaceLog(const std::string& text) { log_->setPlainText(LogText(text)); }

void CTCompDlg::ShowSourcePath(const std::string& path) { sourcePath_->setText(platform::FileNameToQt(path)); }

void CTCompDlg::ShowModelName(const std::string& name) { modelName_->setText(ToQt(name)); }

void CTCompDlg::ShowUpdateText(const std::string& text) { updateText_->setText(ToQt(text)); }

std::optional<std::string> CTCompDlg::ChooseSourceFile() {
    QFileDialog dialog(this);
    dialog.setObjectName("OpenSource");
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Programs come from the original systems in upper case as often as not.
    dialog.setNameFilters({"Program Files (*.prg *.PRG)", "All Files (*)"});
    dialog.setDefaultSuffix("prg");
    dialog.setOption(QFileDialog::ReadOnly, false);
    // A cancelled dialog and an empty selection both count as no file chosen.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    // The compiler keeps paths as the file system's bytes.
    return platform::FileNameFromQt(dialog.selectedFiles().front());
}

int CTCompDlg::ChooseModel(const std::vector<ModelEntry>& models) {
    SelEquipo dialog(models, this);
    dialog.exec();
    // The result of exec is not looked at; the index alone tells the compiler what was chosen.
    return dialog.ChosenIndex();
}

void CTCompDlg::CompileEnded(bool ok) {
    // Stored before done can close the window, since Job derives the exit status from it.
    compileSucceeded_ = ok;
    cancel_->setText(tools::LanguageQText("CTCompDlg.BSALIR."));
    // True only for a good compile in an unattended run; done then cleans up, and its own report
    // is a no-op because Notify has already reported.
    if (reporter_.Notify(ok)) done(QDialog::Accepted);
}

tools::ToolJob CTCompDlg::Job() const {
    if (compileSucceeded_) return tools::ToolJob::Succeeded;
    // With a source path, anything short of success counts as failed, including a compile the user
    // cancelled halfway.
    return compiler_->SourcePath().empty() ? tools::ToolJob::None : tools::ToolJob::Failed;
}

void CTCompDlg::OnPrintLog() {
    QPrinter printer(QPrinter::HighResolution);
    // Named before the dialog opens, so a PDF is offered under the log's name.
    printer.setDocName(ToQt(PrintDocumentName()));
    // The dialog has this window as parent, but the unique_ptr deletes it on return instead of
    // leaving it until the window goes.
    const std::unique_ptr<QPrintDialog> dialog = platform::NewPrintDialog(printer, this);
    dialog->setObjectName("PrintLog");
    if (dialog->exec() != QDialog::Accepted) return;
    PrintLogTo(printer);
}

void CTCompDlg::PrintLogTo(QPrinter& printer) {
    std::vector<std::string> lines;
    // The lines come from the box, so text the user typed is printed too. Empty parts are kept:
    // "A\nB\n" gives "A", "B" and an empty last line.
    for (const QString& line : log_->toPlainText().split(QLatin1Char('\n'))) {
        lines.push_back(platform::FromQt(line));
    }
    const std::string fileName = SourceFileText();
    PrintHeader header;
    header.fileName = fileName;
    header.title = compiler_->TitleText();
    header.rightTitle = "QUENZA, " + tools::LookupText("EDIT.Fecha.");
    header.pageWord = tools::LookupText("EDIT.Pagina.");
    header.startDate = compiler_->StartDateText();
    const platform::Result printed = PrintCompileLog(printer, PrintDocumentName(), lines, header);
    // A failure without a key is passed over in silence, as there is no text to look up for it.
    if (!printed && !printed.key.empty()) {
        platform::ShowMessage(tools::LookupText(printed.key), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
    }
}

std::string CTCompDlg::SourceFileText() const {
    return platform::FileNameText(FileNameOf(compiler_->SourceFileName()));
}

std::string CTCompDlg::PrintDocumentName() const {
    return tools::LookupText("NombreImpresion.") + " " + SourceFileText();
}

void CTCompDlg::ShowLogMenu(const QPoint& position) {
    // The caller owns the standard menu, hence the unique_ptr. The about action belongs to the
    // dialog and survives the menu, so it can be added anew each time.
    std::unique_ptr<QMenu> menu(log_->createStandardContextMenu(position));
    menu->setObjectName("LogMenu");
    if (about_ != nullptr) {
        menu->addSeparator();
        menu->addAction(about_);
    }
    menu->exec(log_->viewport()->mapToGlobal(position));
}

void CTCompDlg::ShowAbout() {
    tools::CAboutDlg about(TcompIcon(), "1009", this);
    about.exec();
}

}  // namespace tavo::compiler
