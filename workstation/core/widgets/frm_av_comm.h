#pragma once
// "Configuración RS232 avanzado": the attempts per telegram, the reply
// time-out and the modem call time-out, with a saved default for each.
// Accepting stores the values and hands them to the link engine at once.
#include <QDialog>
#include <functional>

#include "workstation/core/link_settings.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::platform {
class SettingsStore;
}

namespace tavo::core {

class LinkEngine;

class FrmAvComm : public QDialog {
    Q_OBJECT
public:
    FrmAvComm(LinkEngine& engine, platform::SettingsStore& store, QWidget* parent = nullptr);

    // Load: language, centring, the three values in use.
    void Form_Load(const std::function<void(QObject&)>& applyLanguage);

    QGroupBox* FParaCom = nullptr;
    QLabel* LblNumReint = nullptr;
    QLineEdit* TxtNumReint = nullptr;
    QLabel* LblTiempoReint = nullptr;
    QLineEdit* TxtTiempoReint = nullptr;
    QLabel* LblSeg1 = nullptr;
    QGroupBox* FLlamadaTel = nullptr;
    QLabel* LblTimeout = nullptr;
    QLineEdit* TxtTimeout = nullptr;
    QLabel* LblSeg2 = nullptr;
    QPushButton* bAceptar = nullptr;
    QPushButton* bCancelar = nullptr;
    QPushButton* bDefecto = nullptr;
    QPushButton* bSaveDef = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct DigitBox {
        QLineEdit* box;
        QString lastGoodText;
        int lastCaret = 0;
    };
    void DigitFilter(DigitBox& box);
    void SetBoxes(int numReintents, int timeReintents, int timeoutLlamada);
    // The three boxes as checked numbers; false (with a message naming the
    // box and its range) when one is empty or out of range.
    bool ReadBoxes(RetryValues& out);
    // The boxes into the running link and the settings, as the values in use
    // or as the defaults; false when a box holds no valid value.
    bool ApplyBoxes(bool asDefaults);
    void bAceptar_Click();
    void bDefecto_Click();
    void bSaveDef_Click();

    LinkEngine& engine_;
    platform::SettingsStore& store_;
    DigitBox boxes_[3];
};

}  // namespace tavo::core
