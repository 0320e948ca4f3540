#pragma once
// The clock dialog: the controller's date and time as last read, changed by
// the user or taken from the PC, and sent as one clock-set telegram.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <ctime>
#include <functional>
#include <string>

#include "workstation/monitor/clock_set.h"

namespace tavo::monitor {

class MonitorHost;

class FrmCanviHora : public QDialog {
    Q_OBJECT
public:
    // `reading`: the controller clock fields second, minute, hour, day,
    // month, year, weekday as the main window holds them.
    FrmCanviHora(MonitorHost& host, std::string peripheral, std::array<std::string, 7> reading,
                 QWidget* parent = nullptr);

    // The PC clock; tests fix it.
    void SetPcClock(std::function<std::tm()> clock) { pcClock_ = std::move(clock); }

    void bAceptar_Click();
    void BPC_TAVO_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* MakeBox(const char* name, const char* caption);
    QLineEdit* BoxOf(ClockBox box) const;
    ClockTexts Texts() const;
    void SetTexts(const ClockTexts& texts);

    MonitorHost& host_;
    std::string peripheral_;
    std::array<std::string, 7> reading_;
    std::function<std::tm()> pcClock_;
    QLineEdit *TNumeroPeriferic_, *THora_, *TMinut_, *TSegon_, *TDia_, *TMes_, *TAno_, *TDiaSemana_;
    QLabel* LblError_;
    QPushButton *bAceptar_, *bCancelar_, *BPC_TAVO_;
};

}  // namespace tavo::monitor
