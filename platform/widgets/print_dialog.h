#pragma once
// The print dialog of every program. A program names what it prints (the
// printer's document name) before it asks; printing to a file, the dialog
// then proposes <home>/<document name>.pdf instead of the bare home folder,
// whatever the windowing system (Qt proposes a name of its own only under
// X11, and there without the name's last extension).
#include <QString>

#include <memory>

class QPrintDialog;
class QPrinter;
class QWidget;

namespace tavo::platform {

// <home>/<document name>.pdf; a '/' in the name, which no file name can
// hold, becomes '_'. Empty for an unnamed document.
QString ProposedPrintFile(const QString& documentName);

// A print dialog over `printer` that proposes the file for the printer's
// document name, unless the printer already has an output file. The
// printer's own choice (the default printer, or a file when there is none)
// is left as it was. Our programs print whole documents: the dialog offers
// no page range and no current page, and a selection only when asked to.
std::unique_ptr<QPrintDialog> NewPrintDialog(QPrinter& printer, QWidget* parent, bool offerSelection = false);

}  // namespace tavo::platform
