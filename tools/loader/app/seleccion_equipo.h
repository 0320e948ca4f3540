#pragma once
// Asks which controller model an object file without a header line is for.
#include <QDialog>
#include <vector>

#include "tools/loader/target_table.h"

class QComboBox;

namespace tavo::loader {

class SeleccionEquipo : public QDialog {
    Q_OBJECT
public:
    SeleccionEquipo(const std::vector<TargetEntry>& table, QWidget* parent = nullptr);
    ~SeleccionEquipo() override;

    // The list position chosen (the table index); -1 for a typed text that
    // is not in the list.
    int SelectedIndex() const;

private:
    QComboBox* combo_;
};

}  // namespace tavo::loader
