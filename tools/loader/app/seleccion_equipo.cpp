/*
 * Shows the model table as an editable list and turns what was picked or typed back into a table
 * index. The constructor fills the list in table order; SelectedIndex reads it once the dialog has
 * closed.
 */
#include "tools/loader/app/seleccion_equipo.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt_text.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::loader {

SeleccionEquipo::SeleccionEquipo(const std::vector<TargetEntry>& table, QWidget* parent) : QDialog(parent) {
    setObjectName("SeleccionEquipo");
    setWindowTitle(tools::LanguageQText("SeleccionEquipo.Title."));
    auto* prompt = new QLabel(tools::LanguageQText("SeleccionEquipo.STATIC_SELEC."), this);
    prompt->setObjectName("1027");
    combo_ = new QComboBox(this);
    combo_->setObjectName("1014");
    combo_->setEditable(true);
    // Enter on a typed text would otherwise add it as a new item, and list positions would no
    // longer match the table.
    combo_->setInsertPolicy(QComboBox::NoInsert);
    // List positions are table indices: the table's order, unsorted.
    for (const TargetEntry& entry : table) combo_->addItem(platform::ToQt(entry.CabeceraObj));
    if (combo_->count() > 0) combo_->setCurrentIndex(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(combo_);
    layout->addWidget(buttons);
    setMinimumWidth(260);
}

SeleccionEquipo::~SeleccionEquipo() = default;

int SeleccionEquipo::SelectedIndex() const {
    const int index = combo_->currentIndex();
    // The current row wins while its text is unedited: if rows 2 and 5 share a name, picking 5
    // gives 5, where the text search alone would give 2.
    if (index >= 0 && combo_->currentText() == combo_->itemText(index)) return index;
    return combo_->findText(combo_->currentText(), Qt::MatchExactly);
}

}  // namespace tavo::loader
