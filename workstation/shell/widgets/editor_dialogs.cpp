/*
 * Builds the set of callbacks through which the program editor asks the user for a file, a font or
 * a print job. Each callback runs a modal dialog and returns only when it closes, with a cancelled
 * dialog reported as no value or false. The open and save callbacks share AskForFile and differ in
 * mode and object name.
 */
#include "workstation/shell/widgets/editor_dialogs.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/qt_text.h"
#include "platform/widgets/print_dialog.h"

namespace tavo::shell {
namespace {

// Programs and listings come from Windows installations in either case.
const QStringList kProgramFilter{"Archivos de programas QUENZA (*.PRG *.prg)",
                                 "Archivos de programas QUENZA (*.LST *.lst)", "Todos los archivos (*)"};

// File names cross into Qt and back through the platform's file-name conversions, not the ones
// used for ordinary text such as font names.
std::optional<std::string> AskForFile(QWidget* parent, const char* objectName, QFileDialog::AcceptMode mode,
                                      const std::string& folder, const std::string& name) {
    QFileDialog dialog(parent);
    dialog.setObjectName(objectName);
    dialog.setAcceptMode(mode);
    // Opening accepts only a file that exists; saving must also take a name that is not on disk
    // yet.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setNameFilters(kProgramFilter);
    dialog.setDirectory(platform::FileNameToQt(folder));
    if (!name.empty()) dialog.selectFile(platform::FileNameToQt(name));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return platform::FileNameFromQt(dialog.selectedFiles().front());
}

}  // namespace

// The callbacks keep the parent pointer, so they must not be called once that widget is gone.
EditorDialogs QtEditorDialogs(QWidget* parent) {
    EditorDialogs dialogs;
    dialogs.open = [parent](const std::string& folder, const std::string& name) {
        return AskForFile(parent, "AbrirPRG", QFileDialog::AcceptOpen, folder, name);
    };
    dialogs.save = [parent](const std::string& folder, const std::string& name) {
        return AskForFile(parent, "GuardarPRG", QFileDialog::AcceptSave, folder, name);
    };
    dialogs.font = [parent](const EditorFont& current) -> std::optional<EditorFont> {
        QFont start(platform::ToQt(current.name));
        start.setPointSizeF(current.size);
        start.setBold(current.bold);
        start.setItalic(current.italic);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, start, parent, QString(), QFontDialog::DontUseNativeDialog);
        if (!ok) return std::nullopt;
        EditorFont font;
        font.name = platform::FromQt(chosen.family());
        font.size = chosen.pointSizeF();
        font.bold = chosen.bold();
        font.italic = chosen.italic();
        return font;
    };
    // selectionOnly works both ways: on entry it preselects the selection as print range, and
    // after acceptance it tells whether the user kept that choice. A cancelled dialog returns
    // before the answer is written back.
    dialogs.printer = [parent](QPrinter& printer, bool& selectionOnly) {
        const std::unique_ptr<QPrintDialog> dialog = platform::NewPrintDialog(printer, parent, selectionOnly);
        dialog->setObjectName("Imprimir");
        if (selectionOnly) dialog->setPrintRange(QAbstractPrintDialog::Selection);
        if (dialog->exec() != QDialog::Accepted) return false;
        selectionOnly = dialog->printRange() == QAbstractPrintDialog::Selection;
        return true;
    };
    return dialogs;
}

}  // namespace tavo::shell
