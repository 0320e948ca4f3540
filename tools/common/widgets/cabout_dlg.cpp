/*
 * Builds a small dialog from an icon, a version text and one OK button, all laid out in the
 * constructor. The only control path is the button box's accepted signal, which ends the dialog
 * through QDialog::accept.
 */
#include "tools/common/widgets/cabout_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "tools/common/widgets/language_text.h"

namespace tavo::tools {

CAboutDlg::CAboutDlg(const QIcon& toolIcon, const char* versionControlId, QWidget* parent) : QDialog(parent) {
    setObjectName("CAboutDlg");
    setWindowTitle(LanguageQText("CAboutDlg.Title."));

    auto* icon = new QLabel(this);
    icon->setObjectName("Icon");
    icon->setPixmap(toolIcon.pixmap(32, 32));

    auto* version = new QLabel(LanguageQText("CAboutDlg.STATIC_VERSION."), this);
    // The object name is the caller's control number, since tools number this line differently.
    version->setObjectName(versionControlId);

    auto* buttons = new QDialogButtonBox(this);
    // Qt's own OK: it comes in the user's language with Qt's translations.
    QPushButton* ok = buttons->addButton(QDialogButtonBox::Ok);
    ok->setObjectName("IDOK");
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    // Stretch 1 gives the text all spare width while the icon keeps its size.
    top->addWidget(version, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(240);
}

CAboutDlg::~CAboutDlg() = default;

}  // namespace tavo::tools
