#pragma once
// The link page: peripheral, line settings, port, modem, dial string and
// the advanced settings. Changes reach the dialog's settings at once; the
// worker takes them at the next page switch.
#include <QDialog>
#include <array>
#include <optional>

#include "tools/common/widgets/retry_edits.h"
#include "tools/setup/app/setup_pages.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace tavo::setup {

class LinkPage : public SetupPage {
    Q_OBJECT
public:
    explicit LinkPage(CTSetupDlg* dialog);

    // Greys or frees the controls from the line's state.
    void RefreshLinkPage();
    // The number typed goes to the top of the recent numbers.
    void LeaveLinkPage();
    void OnEnter() override;
    void OnLeave() override;
    void OnJobResult(SetupJob job, bool ok) override;
    void Advanced();
    // Checks the peripheral number when its box loses the focus.
    void CheckPeripheral();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SerialChanged();
    void ModemChanged(bool on);
    void FillPhones();

    QLineEdit* peripheral_;
    std::array<QComboBox*, 5> serial_ {};  // baud, parity, byte size, stop bits, port
    std::array<QLabel*, 6> serialLabels_ {};  // 1021..1026
    QGroupBox* lineGroup_;
    QCheckBox* modem_;
    QGroupBox* modemGroup_;
    QComboBox* phone_;
    QRadioButton* tone_;
    QRadioButton* pulse_;
    QLineEdit* init_;
    QPushButton* hangUp_;
    QPushButton* pin_;
    QPushButton* advanced_;
    bool checking_ = false;
    // A refusal of the peripheral number is shown and the page is on its way
    // back to the box.
    bool peripheralRefocus_ = false;
};

// The advanced settings: sends per request, reply time-out, call time-out.
class Avanzado : public QDialog {
    Q_OBJECT
public:
    Avanzado(const SetupSettings& settings, QWidget* parent = nullptr);
    std::uint32_t Repeticiones = 0;
    std::uint32_t TimeoutRS = 0;
    std::uint32_t TimeoutLlamada = 0;
    void accept() override;
    // Cancel, Escape and the close box: the values are not taken, but an
    // entry left invalid still gets its prompt.
    void reject() override;

private:
    std::optional<tools::RetryEdits> edits_;
};

class ErasePage : public SetupPage {
    Q_OBJECT
public:
    explicit ErasePage(CTSetupDlg* dialog);
    void Erase();
    void OnJobResult(SetupJob job, bool ok) override;

private:
    std::uint8_t kind_ = 0;
};

}  // namespace tavo::setup
