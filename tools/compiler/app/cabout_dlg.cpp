/*
 * Builds the compiler's about dialog from its own icon, the version text of the language file and
 * one button with a fixed label. Pressing the button makes the box emit accepted, which closes the
 * dialog.
 */
#include "tools/compiler/app/cabout_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/common/widgets/language_text.h"
#include "tools/compiler/app/tcomp_pictures.h"

namespace tavo::compiler {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("CAboutDlg");
    setWindowTitle(tools::LanguageQText("CAboutDlg.Title."));

    auto* icon = new QLabel(this);
    icon->setObjectName("Icon");
    icon->setPixmap(TcompIcon().pixmap(32, 32));

    auto* version = new QLabel(tools::LanguageQText("CAboutDlg.STATIC_VERSION."), this);
    version->setObjectName("1009");

    auto* buttons = new QDialogButtonBox(this);
    // AcceptRole is what makes the box emit accepted for a button with its own text.
    QPushButton* ok = buttons->addButton("Aceptar", QDialogButtonBox::AcceptRole);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(version, 1);
    // Constructed with this, the layout is installed on the dialog and takes over the nested row.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(240);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace tavo::compiler
