#pragma once
// The new-window dialog: one more monitoring window for the loaded set,
// over a register type of the model's memory map or the inputs and outputs
// of an expansion card the controller reports. Accept stores the set with
// the new line and loads it again; the dialog stays open for the next one.
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

namespace tavo::monitor {

class MonitorHost;

class FrmNovaForm : public QDialog {
    Q_OBJECT
public:
    FrmNovaForm(MonitorHost& host, QWidget* parent = nullptr);

    void CmbModelo_Click();
    void CmbTipoRegistro_Click();
    void BCrearNovaForm_Click();
    // The expansion-map reply: slot items, and one type entry per card.
    void ShowExpansionMap(std::string_view reply);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeBox(const char* name, const char* colour, const char* toolTip);
    void LoadModels();
    void CopyActiveWindow();
    void TPeriferic_LostFocus();
    void CheckRange();
    std::string Text(const QLineEdit* box) const;
    void SetText(QLineEdit* box, const std::string& text);
    void EnableRange();

    MonitorHost& host_;
    QComboBox *CmbModelo_, *CmbTipoRegistro_;
    QListWidget *LModelNumeric_, *LDadesAmpliacions_, *LRegAmpliacions_;
    QLineEdit *TModel_, *TTipusRegistre_, *TPeriferic_, *TRegDown_, *TRegUp_, *TCaption_, *TNomPRG_;
    QLineEdit *TCartaInsOuts_, *TRegistresAux_;
    QCheckBox *ChkMonitoritzar_, *ChkRefrescoPorClick_;
    QPushButton *BCrearNovaForm_, *BCancelar_;
};

}  // namespace tavo::monitor
