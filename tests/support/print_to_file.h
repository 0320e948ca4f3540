#pragma once
// Answers a program's real print dialog as a technician printing to a PDF
// file does: the file entry chosen, the file the dialog proposes kept, then
// "Print". Never a real printer, on a machine that has one. The dialog's
// printer list and file box are found by the names Qt's own dialog gives
// them.
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>

#include "tests/support/picture.h"

namespace tavo::testing_support {

struct PrintToFileAnswer {
    bool asked = false;
    QString proposed;  // the file the dialog offered
};

// Once the modal print dialog named `dialogName` is up, notes what it
// proposes and prints to that file. The answer fills in when it has run.
inline std::shared_ptr<PrintToFileAnswer> PrintToProposedFileWhenAsked(const QString& dialogName) {
    auto answer = std::make_shared<PrintToFileAnswer>();
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, dialogName, answer] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || dialog->objectName() != dialogName) return;
        timer->stop();
        timer->deleteLater();
        auto* printers = dialog->findChild<QComboBox*>("printers");
        auto* file = dialog->findChild<QLineEdit*>("filename");
        answer->asked = true;
        // No file box shown: the dialog offers no printing to a file, and
        // its last entry would be a real printer.
        if (printers == nullptr || file == nullptr || !file->isVisible()) {
            dialog->reject();
            return;
        }
        // The file entry is the list's last.
        printers->setCurrentIndex(printers->count() - 1);
        answer->proposed = file->text();
        SavePicture(*dialog, "tavo_print_" + dialogName + ".png");
        dialog->accept();
    });
    timer->start();
    return answer;
}

}  // namespace tavo::testing_support
