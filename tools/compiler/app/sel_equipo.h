#pragma once
// Asks which controller model a program is for, when its TAVO directive
// named none the compiler knows. The user picks a model or types its name.
#include <QDialog>
#include <vector>

#include "tools/compiler/model_table.h"

class QComboBox;

namespace tavo::compiler {

class SelEquipo : public QDialog {
    Q_OBJECT
public:
    explicit SelEquipo(const std::vector<ModelEntry>& models, QWidget* parent = nullptr);
    ~SelEquipo() override;

    // The model chosen, -1 until OK found one.
    int ChosenIndex() const { return chosen_; }

    void accept() override;

private:
    const std::vector<ModelEntry>& models_;
    QComboBox* combo_;
    int chosen_ = -1;
};

}  // namespace tavo::compiler
