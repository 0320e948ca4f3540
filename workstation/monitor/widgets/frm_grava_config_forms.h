#pragma once
// The window-set dialog: load, save and delete named sets of monitoring
// windows. At start-up it offers only to load a set or to leave.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>

namespace tavo::monitor {

class MonitorHost;

class FrmGravaConfigForms : public QDialog {
    Q_OBJECT
public:
    FrmGravaConfigForms(MonitorHost& host, bool startup, QWidget* parent = nullptr);

    // Whether a set was loaded while the dialog was open.
    bool Loaded() const { return loaded_; }

    void RefrescaLNoms();
    void BCarrega_Click();
    void BGrava_Click();
    void BElimina_Click();

private:
    void TNom_Change();
    std::string Name() const;

    MonitorHost& host_;
    QLineEdit* TNom_;
    QListWidget* LNoms_;
    QLineEdit* TPeriferico_;
    QPushButton *BCarrega_, *BGrava_, *BElimina_, *BSalir_;
    QLabel* LblLaPlantillaNoExiste_;
    bool loaded_ = false;
};

}  // namespace tavo::monitor
