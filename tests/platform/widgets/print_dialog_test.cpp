// The print dialog every program opens: what it proposes for printing to a
// file, and a printer left as the program made it.
#include "platform/widgets/print_dialog.h"

#include <QDir>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

TEST(PrintDialog, ProposesTheDocumentNameAsAPdfInTheHomeFolder) {
    const QString home = QDir::homePath();
    const struct {
        const char* documentName;
        QString proposed;
    } cases[] = {
        {"TCOMP LAMP.PRG", home + "/TCOMP LAMP.PRG.pdf"},
        {"Setup riego.str", home + "/Setup riego.str.pdf"},
        {"Setup 12/05", home + "/Setup 12_05.pdf"},  // no folder made of the name
        {"", QString()},
        {"   ", QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProposedPrintFile(QString::fromUtf8(c.documentName)).toStdString(), c.proposed.toStdString());
    }
}

TEST(PrintDialog, TheProposalLeavesThePrintersOwnChoiceAlone) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("TCOMP LAMP.PRG");
    const QPrinter::OutputFormat format = printer.outputFormat();
    const std::unique_ptr<QPrintDialog> dialog = NewPrintDialog(printer, nullptr);
    auto* file = dialog->findChild<QLineEdit*>("filename");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->text().toStdString(), (QDir::homePath() + "/TCOMP LAMP.PRG.pdf").toStdString());
    EXPECT_EQ(printer.outputFileName().toStdString(), "") << "nothing goes to a file unless the user says so";
    EXPECT_EQ(printer.outputFormat(), format);

    // A file the program chose already is what the dialog shows.
    QPrinter chosen(QPrinter::HighResolution);
    chosen.setDocName("TCOMP LAMP.PRG");
    chosen.setOutputFileName("/tmp/elsewhere.pdf");
    EXPECT_EQ(NewPrintDialog(chosen, nullptr)->findChild<QLineEdit*>("filename")->text().toStdString(), "/tmp/elsewhere.pdf");
    EXPECT_EQ(chosen.outputFileName().toStdString(), "/tmp/elsewhere.pdf");
}

}  // namespace
}  // namespace tavo::platform
