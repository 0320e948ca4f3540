/*
 * Shows an editable list of model names and turns the user's answer into an index into the model
 * table. The constructor fills the list in table order, so a list position is also a table index.
 * OK runs accept, which stores the index and closes the dialog, or reports an unknown name and
 * leaves it open.
 */
#include "tools/compiler/app/sel_equipo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::compiler {

// The table is kept by reference, not copied, so it must outlive the dialog and stay unchanged
// while it is open.
SelEquipo::SelEquipo(const std::vector<ModelEntry>& models, QWidget* parent) : QDialog(parent), models_(models) {
    setObjectName("SelEquipo");
    setWindowTitle(tools::LanguageQText("SelEquipo.TITULO."));

    auto* prompt = new QLabel(tools::LanguageQText("SelEquipo.STATIC_TXT."), this);
    prompt->setObjectName("1008");

    combo_ = new QComboBox(this);
    combo_->setObjectName("1007");
    combo_->setEditable(true);
    // What the user types is looked up among the names, never added to them.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    for (const ModelEntry& model : models_) {
        combo_->addItem(platform::ToQt(model.name));
    }
    if (combo_->count() > 0) combo_->setCurrentIndex(0);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &SelEquipo::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(combo_);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}

SelEquipo::~SelEquipo() = default;

void SelEquipo::accept() {
    const int index = combo_->currentIndex();
    // An entry picked from the list and left as it is names its model
    // directly; anything typed is matched by name.
    if (index >= 0 && combo_->currentText() == combo_->itemText(index)) {
        chosen_ = index;
        QDialog::accept();
        return;
    }
    const int named = FindModelByName(models_, platform::FromQt(combo_->currentText()));
    // Returning without QDialog::accept keeps the dialog open for another try, with chosen_ as it
    // was.
    if (named < 0) {
        platform::ShowMessage(tools::LookupText("CTCompDlg.MensError.EQUIPO_ERROR."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        combo_->setFocus();
        return;
    }
    chosen_ = named;
    QDialog::accept();
}

}  // namespace tavo::compiler
