/*
 * Builds a small modal question with a warning icon, the reason the call failed and two buttons,
 * and turns the way it closes into an answer. AskModemRetry creates the dialog, runs it until it
 * closes and maps the result, so a caller needs that one call only.
 */
#include "tools/loader/app/modem_retry_dlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::loader {

ModemRetryDlg::ModemRetryDlg(const std::string& retryMessage, QWidget* parent)
    : QDialog(parent), RetryMessage(retryMessage) {
    setObjectName("ModemRetryDlg");
    setWindowTitle("TSEND");

    auto* icon = new QLabel(this);
    icon->setObjectName("ModemRetryIcon");
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, this).pixmap(size, size));
    icon->setAlignment(Qt::AlignTop);

    auto* message = new QLabel(platform::ToQt(RetryMessage), this);
    message->setObjectName("1039");
    // Wrapping lets a long reason grow downwards; the minimum width keeps it from becoming a
    // narrow column.
    message->setWordWrap(true);
    message->setMinimumWidth(240);

    auto* buttons = new QDialogButtonBox(this);
    auto* retry = buttons->addButton(tools::LanguageQText("ControlRS.Modem.Reintento."), QDialogButtonBox::AcceptRole);
    retry->setObjectName("IDOK");
    retry->setDefault(true);
    auto* quit = buttons->addButton(tools::LanguageQText("ControlRS.Modem.Salir."), QDialogButtonBox::RejectRole);
    quit->setObjectName("IDCANCEL");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // Escape and the close box end in reject too, so they count as giving up, like the second
    // button.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addSpacing(8);
    row->addWidget(message, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons, 0, Qt::AlignCenter);
    setMinimumWidth(320);
}

ModemRetryDlg::~ModemRetryDlg() = default;

ModemRetryAnswer AskModemRetry(const std::string& message, QWidget* parent) {
    // The dialog lives on the stack and exec blocks until it closes, so the answer is complete on
    // return and nothing is left to delete.
    ModemRetryDlg dialog(message, parent);
    return dialog.exec() == QDialog::Accepted ? ModemRetryAnswer::TryAgain : ModemRetryAnswer::GiveUp;
}

}  // namespace tavo::loader
