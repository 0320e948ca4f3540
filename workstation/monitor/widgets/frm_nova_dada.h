#pragma once
// The new-value dialog: one register of a monitoring window gets a new
// value. It queues the write telegram and closes; the window shows the value
// at its next read. Unless the user starts typing it closes by itself after
// five seconds.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "workstation/monitor/value_write.h"
#include "workstation/monitor/widgets/frm_dades.h"

namespace tavo::monitor {

class MonitorHost;

class FrmNovaDada : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCloseAfterMs = 5000;

    explicit FrmNovaDada(MonitorHost& host, QWidget* parent = nullptr);

    // Takes the monitoring window's request again (every activation).
    void Activate();
    // Starts the five seconds again from now.
    void RestartCloseTimer();
    bool CloseTimerRunning() const { return TimFora_->isActive(); }

    void CloseForm();
    void BOk_Click();
    void BOn_Click();
    void BOff_Click();

signals:
    void Closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void TNuevoValor_Change();

    MonitorHost& host_;
    QLabel *LblRegistro_, *LblValor_, *LblErrorDbl_;
    QLineEdit* TNuevoValor_;
    QPushButton *BOk_, *BCancelar_, *BOn_, *BOff_;
    QTimer* TimFora_;
    ValueEditRequest request_;  // as taken at the last activation
    ValueClass class_ = ValueClass::Other;
    QString lastGoodText_;
    int lastCaret_ = 0;
    bool textFilterGuard_ = false;
};

}  // namespace tavo::monitor
