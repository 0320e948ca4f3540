/*
 * Shows a prompt, a counter and a Cancel button for a wait that runs elsewhere. The owner writes
 * ResetCount and then calls ShowResetCount; in the other direction, reject clears the owner's
 * atomic flag to end the wait.
 */
#include "tools/common/widgets/conex_reset.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::tools {

ConexReset::ConexReset(QWidget* parent) : QDialog(parent) {
    setObjectName("ConexReset");
    setWindowTitle(LanguageQText("ConexReset.Title."));

    auto* prompt = new QLabel(LanguageQText("ConexReset.STATIC_TXT."), this);
    prompt->setObjectName("1028");
    prompt->setAlignment(Qt::AlignCenter);
    prompt->setWordWrap(true);

    auto* numberCaption = new QLabel(LanguageQText("ConexReset.STATIC_NUM."), this);
    numberCaption->setObjectName("1029");

    // Stays empty until the first ShowResetCount.
    count_ = new QLabel(this);
    count_->setObjectName("1015");
    count_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    count_->setMinimumWidth(60);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("IDCANCEL");
    // reject is virtual, so this connection reaches the override below.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* countRow = new QHBoxLayout;
    countRow->addWidget(numberCaption);
    countRow->addStretch(1);
    countRow->addWidget(count_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addLayout(countRow);
    layout->addWidget(buttons, 0, Qt::AlignCenter);
    setMinimumWidth(300);
}

ConexReset::~ConexReset() = default;

// ResetCount is a plain string without a lock, so nothing may write it while this reads it.
void ConexReset::ShowResetCount() { count_->setText(platform::ToQt(ResetCount)); }

void ConexReset::reject() {
    // Without a flag set, Cancel only hides the window.
    if (ResetModeFlag) ResetModeFlag->store(false);
    hide();
}

}  // namespace tavo::tools
