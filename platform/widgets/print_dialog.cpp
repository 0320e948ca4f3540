#include "platform/widgets/print_dialog.h"

#include <QDir>
#include <QPrintDialog>
#include <QPrinter>

namespace tavo::platform {

QString ProposedPrintFile(const QString& documentName) {
    if (documentName.trimmed().isEmpty()) return {};
    QString name = documentName;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QDir::homePath() + QLatin1Char('/') + name + QLatin1String(".pdf");
}

namespace {

std::unique_ptr<QPrintDialog> ProposingFile(QPrinter& printer, QWidget* parent) {
    const QString proposed = ProposedPrintFile(printer.docName());
    if (!printer.outputFileName().isEmpty() || proposed.isEmpty()) {
        return std::make_unique<QPrintDialog>(&printer, parent);
    }
    // The dialog fills its file box from the printer's output file once,
    // when it is made. Taken back at once, so the printer it offers first
    // stays the default one and nothing goes to the file unless the user
    // chooses printing to a file.
    printer.setOutputFileName(proposed);
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    printer.setOutputFileName(QString());
    return dialog;
}

}  // namespace

std::unique_ptr<QPrintDialog> NewPrintDialog(QPrinter& printer, QWidget* parent, bool offerSelection) {
    std::unique_ptr<QPrintDialog> dialog = ProposingFile(printer, parent);
    dialog->setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog->setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog->setOption(QAbstractPrintDialog::PrintSelection, offerSelection);
    return dialog;
}

}  // namespace tavo::platform
