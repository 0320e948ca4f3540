// The editor's program files: new, open with its backup copy, save and save
// as, the secondary pane, printing and the help panel.
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <cerrno>
#include <filesystem>

#include "platform/checked_format.h"
#include "platform/folders.h"
#include "platform/local_time.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"
#include "workstation/shell/declaration_scanner.h"
#include "workstation/shell/program_files.h"
#include "workstation/shell/widgets/frm_editor.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {
namespace {

using platform::FromQt;
using platform::ToQt;

// Moves programs between disk and the panes, and prints the main one. Opening settles on a name
// from pendingName_, the controller or a dialog, then backs the file up, reads it and shows it;
// saving settles on a target, writes it and only then updates the state. Both keep
// currentPrgPath_, generatedName_, modified_, the caption and the name field in step, and rescan
// the labels from the file on disk. File procedures count themselves in fileProcedures_ so that
// another open cannot start while one of their dialogs is up.
bool Exists(const std::string& path) {
    // With an error_code the check does not throw; a path that cannot be examined counts as
    // missing.
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

// Only the name is made here, no file. generatedName_ later makes GravaPRG create the folder, or
// ask first if a file of that name already exists.
void FrmEditor::NameGeneratedProgram() {
    currentPrgPath_ = GeneratedProgramPath(DefaultProgramsFolder(), platform::LocalNow());
    generatedName_ = true;
    SetCaption(currentPrgPath_);
    main_.Field("TNomPRG")->clear();
}

void FrmEditor::BNouPRG_Click() {
    // Asked before anything is touched, so a cancel leaves the program and its name as they were.
    if (!AskToKeepChanges()) return;
    NameGeneratedProgram();
    modified_ = false;
    rtprg_->clear();
    ShowLine();
    rtprg_->setFocus();
}

void FrmEditor::BRecuperar_Click() {
    if (fileProcedures_ > 0) return;
    // The destructor lowers the count on every return below, including the cancelled ones.
    const FileProcedure procedure(fileProcedures_);
    // The save that may come first empties the pending name; the open still wants it.
    const std::string pending = pendingName_;
    if (!AskToKeepChanges()) {
        // Both names are dropped on a cancel, otherwise a later open would load that program
        // without a dialog.
        pendingName_.clear();
        controllerName_.clear();
        return;
    }
    pendingName_ = pending;
    bool found = true;
    if (!controllerName_.empty()) {
        // A name from the controller takes precedence over a pending one and is looked for in the
        // last used folder. If no such file is there, the dialog opens with this path as its
        // suggestion.
        pendingName_ = ControllerProgramPath(lastPrgDir_, controllerName_);
        controllerName_.clear();
        found = Exists(pendingName_);
    }
    if (pendingName_.empty() || !found) {
        const std::optional<std::string> chosen = dialogs_.open(lastPrgDir_, pendingName_);
        if (!chosen) {
            platform::Beep();
            pendingName_.clear();
            return;
        }
        pendingName_ = *chosen;
    }
    if (IsProgramFileName(pendingName_)) ObraUnPRGQuanJaSapElNom(pendingName_);
    // Inside the main window the surrounding frame is what has to be maximized; the editor itself
    // is maximized only when it has no such frame.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->showMaximized();
    else showMaximized();
    rtprg_->setFocus();
    main_.ShowRecentPrograms(pendingName_);
    pendingName_.clear();
    ShowMenus(true);
}

// BRecuperar_Click passes pendingName_ itself, and `path` is a reference to it, so nothing in here
// may change pendingName_ before the last use of `path`.
void FrmEditor::ObraUnPRGQuanJaSapElNom(const std::string& path) {
    rtprg_->show();
    // The copy comes first: a program that cannot be backed up is not opened.
    if (platform::Result backup = MakeBackup(path); !backup) {
        core::ShowFileFailure(main_.MessageText("LblEAIAP"), backup, platform::MsgIcon::Exclamation);
        return;
    }
    // Read into a local first: if the read fails, the pane, the path and the modified flag still
    // belong to the program already open.
    std::string text;
    if (platform::Result read = ReadProgram(path, text); !read) {
        core::ShowFileFailure(main_.MessageText("LblEAIAP"), read, platform::MsgIcon::Exclamation);
        return;
    }
    rtprg_->setPlainText(ToQt(text));
    currentPrgPath_ = path;
    generatedName_ = false;
    // ScanLabels reads the file at currentPrgPath_, so the path must be set by now.
    ScanLabels();
    // Cleared after setPlainText, whose textChanged signal may reach a handler that touches the
    // flag.
    modified_ = false;
    SetCaption(path);
    main_.Field("TNomPRG")->setText(platform::FileNameToQt(FileNameOf(path)));
}

void FrmEditor::BGuardar_Click() {
    GravaPRG(false);
    rtprg_->setFocus();
}

void FrmEditor::BGuardarComo_Click() {
    GravaPRG(true);
    rtprg_->setFocus();
}

// False means nothing was saved: the program is empty, the dialog was cancelled or the write
// failed. In those cases currentPrgPath_, generatedName_ and modified_ keep their values.
bool FrmEditor::GravaPRG(bool guardarComo) {
    const FileProcedure procedure(fileProcedures_);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Undoes the wait cursor and empties the pending name on every return. Because it empties
    // pendingName_, a caller that still needs the name must keep a copy, as BRecuperar_Click does.
    struct Restore {
        std::string& pending;
        ~Restore() {
            pending.clear();
            QApplication::restoreOverrideCursor();
        }
    } restore{pendingName_};
    if (rtprg_->document()->isEmpty()) {
        // Nothing to write: no file is made, and nothing claims one was.
        return false;
    }
    const std::string folder = currentPrgPath_.empty() ? lastPrgDir_ : FolderOf(currentPrgPath_);
    if (currentPrgPath_.empty()) main_.Field("TNomPRG")->setText("*.PRG");
    pendingName_ = currentPrgPath_;
    // A made-up name may meet a program written earlier under it.
    const bool ask = guardarComo || currentPrgPath_.empty() || (generatedName_ && Exists(SaveTarget(currentPrgPath_)));
    if (ask) {
        // Override cursors stack in Qt, so the wait cursor is taken off for the dialog and put
        // back afterwards; that leaves exactly one for the destructor above to remove.
        QApplication::restoreOverrideCursor();
        const std::optional<std::string> chosen = dialogs_.save(folder, FileNameOf(pendingName_));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (!chosen || chosen->empty()) {
            platform::Beep();
            return false;
        }
        pendingName_ = *chosen;
    }
    const std::string target = SaveTarget(pendingName_);
    // Only a made-up name saved without the dialog gets its folder created, as the programs folder
    // may not exist yet.
    if (generatedName_ && !ask) platform::EnsureFolder(FolderOf(target));
    if (platform::Result written = WriteProgram(target, FromQt(rtprg_->toPlainText())); !written) {
        core::ShowFileFailure(main_.MessageText("LblNoSeGuarda"), written, platform::MsgIcon::Exclamation);
        return false;
    }
    // From here on the file is written, so the state may name it. This has to come before
    // ScanLabels, which reads back what is on disk.
    currentPrgPath_ = target;
    generatedName_ = false;
    SetCaption(target);
    main_.Field("TNomPRG")->setText(platform::FileNameToQt(FileNameOf(target)));
    lastPrgDir_ = FolderOf(target);
    if (platform::SettingsStore* settings = main_.Settings()) settings->SetString("General", "UltimaRuta", lastPrgDir_);
    main_.ShowRecentPrograms(currentPrgPath_);
    ScanLabels();
    modified_ = false;
    return true;
}

// Hands the main window's label tables to the scanner along with the current file. The file on
// disk is scanned, not the pane, so unsaved edits have no effect.
void FrmEditor::ScanLabels() {
    const ScanReport report = LlegeixEtiquetesPRG(currentPrgPath_, main_.ProgramLabelTables());
    if (!report.read) core::ShowFileFailure(main_.MessageText("LblEAIAP"), report.read, platform::MsgIcon::Exclamation);
    if (!report.outOfRange.empty()) {
        // The other declarations stand; the user learns which lines to mend.
        const std::string file = FileNameOf(currentPrgPath_);
        std::string text;
        // Gathers the lines into a single box; the break goes before every entry but the first, so
        // two declarations give two lines with no blank one at the end.
        for (const OutOfRangeDeclaration& d : report.outOfRange) {
            if (!text.empty()) text += "\r\n";
            text += platform::FormatChecked(main_.MessageText("LblDesbordamiento"),
                                            {file, static_cast<std::int64_t>(d.line), d.value});
        }
        platform::ShowMessage(text, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
    }
}

void FrmEditor::LoadSub(const std::string& path) {
    std::string text;
    if (platform::Result read = ReadProgram(path, text); !read) {
        core::ShowFileFailure(main_.MessageText("LblEAIAP"), read, platform::MsgIcon::Exclamation);
        return;
    }
    // Set only after a successful read, so on failure the secondary pane and its path still match.
    subPath_ = path;
    restoringSub_ = true;
    rtsubprg_->setPlainText(ToQt(text));
    restoringSub_ = false;
}

void FrmEditor::BObrirSubPRG_Click() {
    if (fileProcedures_ > 0) return;
    const FileProcedure procedure(fileProcedures_);
    const std::optional<std::string> chosen = dialogs_.open(DefaultProgramsFolder() + "/", {});
    // A name left waiting for the main pane's open is dropped here, even when the dialog was
    // cancelled.
    pendingName_.clear();
    if (!chosen) {
        platform::Beep();
        return;
    }
    LoadSub(*chosen);
    rtprg_->setFocus();
}

void FrmEditor::BSubPRG_Click() {
    // isHidden tells whether the pane itself was hidden; isVisible would also be false while the
    // window around it is not shown, and the toggle would then go the wrong way. `shown` is the
    // new state.
    const bool shown = rtsubprg_->isHidden();
    rtsubprg_->setVisible(shown);
    Button("AbrirSub")->setEnabled(shown);
    Button("CopySub")->setEnabled(shown);
    Button("SubProg")->setChecked(shown);
    // The panes share the window's space, so the layout is redone once the visibility has changed.
    Resize();
    rtprg_->setFocus();
    ShowMenus(true);
}

void FrmEditor::BInformacion_Click() {
    framInforma_->setVisible(framInforma_->isHidden());
    Button("Info")->setChecked(!framInforma_->isHidden());
    Resize();
    rtprg_->setFocus();
}

void FrmEditor::BImprimir_Click() {
    const FileProcedure procedure(fileProcedures_);
    QPrinter printer(QPrinter::HighResolution);
    // Named before the dialog opens, so a PDF is offered under the program's name.
    printer.setDocName(platform::FileNameToQt(FileNameOf(currentPrgPath_)));
    // Goes in as whether there is a selection and comes back as the user's choice.
    bool selectionOnly = rtprg_->textCursor().hasSelection();
    if (!dialogs_.printer(printer, selectionOnly)) {
        platform::Beep();
        rtprg_->setFocus();
        return;
    }
    if (platform::Result printed = PrintTo(printer, selectionOnly); !printed) {
        platform::ShowMessage(core::FailureText(printed, core::MessageLabels::Shared()), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
    }
    rtprg_->setFocus();
}

platform::Result FrmEditor::PrintTo(QPrinter& printer, bool selectionOnly) {
    QString text = selectionOnly && rtprg_->textCursor().hasSelection() ? rtprg_->textCursor().selectedText()
                                                                       : rtprg_->toPlainText();
    // Only selected text carries U+2029 as its line break; toPlainText already uses newlines. The
    // split below needs newlines in both cases.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    QPainter painter;
    const std::string printed = FileNameOf(currentPrgPath_);
    if (!painter.begin(&printer)) return platform::Result::Fail("LblNoSeImprime", EIO, printed);
    QFont font(ToQt(font_.name));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(font_.size);
    font.setBold(font_.bold);
    font.setItalic(font_.italic);
    painter.setFont(font);
    // Measured for the printer, whose resolution is much finer than the screen's; screen metrics
    // would give a line height far too small and the lines would overlap.
    const QFontMetrics metrics(font, &printer);
    const int lineHeight = metrics.lineSpacing();
    const QRect page = painter.viewport();
    int y = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        // Breaks before a line that would not fit whole: with a page 1000 high and lines of 300,
        // lines go at 0, 300 and 600, and the fourth, which would end at 1200, starts a new page.
        if (y + lineHeight > page.height()) {
            if (!printer.newPage()) {
                painter.end();
                return platform::Result::Fail("LblNoSeImprime", EIO, printed);
            }
            y = 0;
        }
        // Tabs of a program print as the pane shows them: to the next eighth column.
        QString expanded;
        for (QChar c : line) {
            // Counts from the expanded text, so earlier tabs are included: after 3 characters a
            // tab adds 5 blanks, and at column 8 it adds a full 8, never none.
            if (c == QLatin1Char('\t')) expanded += QString(8 - expanded.size() % 8, QLatin1Char(' '));
            else expanded += c;
        }
        // drawText places the baseline, while y is the top of the line; without the ascent the
        // first line would be cut off at the top of the page.
        painter.drawText(0, y + metrics.ascent(), expanded);
        y += lineHeight;
    }
    painter.end();
    return platform::Result::Ok();
}

}  // namespace tavo::shell
