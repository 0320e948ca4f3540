/*
 * Asks for a PIN in a masked edit and lets the dialog end with OK only when the entry passes the
 * digit check. The result travels through PinCode, which the caller reads after exec has returned
 * Accepted; Cancel leaves it as it was.
 */
#include "tools/common/widgets/cpin.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/message_box.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::tools {

namespace {

constexpr int kMaxPinLength = 8;

}  // namespace

CPIN::CPIN(int promptControlId, QWidget* parent) : QDialog(parent) {
    setObjectName("CPIN");
    setWindowTitle(LanguageQText("CPIN.Title."));

    auto* icon = new QLabel(this);
    icon->setObjectName("Icon");
    const int iconSize = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(iconSize));

    prompt_ = new QLabel(LanguageQText("CPIN.Texto."), this);
    // The number becomes the object name as text, so 1028 gives "1028".
    prompt_->setObjectName(QString::number(promptControlId));
    prompt_->setWordWrap(true);

    edit_ = new QLineEdit(this);
    edit_->setObjectName("1002");
    edit_->setEchoMode(QLineEdit::Password);
    edit_->setMaxLength(kMaxPinLength);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("IDCANCEL");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* text = new QVBoxLayout;
    text->addWidget(prompt_);
    text->addWidget(edit_);
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    setMinimumWidth(320);
}

CPIN::~CPIN() = default;

void CPIN::accept() {
    const std::string typed = edit_->text().toStdString();
    // The text is UTF-8 here, so a character outside ASCII becomes bytes that all fail the range
    // test. An empty entry passes, because all_of is true for an empty range.
    const bool digitsOnly = std::all_of(typed.begin(), typed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!digitsOnly) {
        platform::ShowMessage(LookupText("CPIN.Edit.Error."));
        // The refused entry is selected so that the next key typed replaces it. Returning before
        // the base accept keeps the dialog open.
        edit_->setFocus();
        edit_->selectAll();
        return;
    }
    // Stored before the base accept, which ends exec and lets the caller read it.
    PinCode = typed;
    QDialog::accept();
}

}  // namespace tavo::tools
