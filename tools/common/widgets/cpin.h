#pragma once
// Asks for the PIN of a GSM modem's SIM card. The PIN is masked, at most
// eight characters, and only digits are accepted. It is never logged or
// stored: the caller sends it to the modem and lets it go.
#include <QDialog>
#include <string>

class QLabel;
class QLineEdit;

namespace tavo::tools {

class CPIN : public QDialog {
    Q_OBJECT
public:
    // The prompt is control 1028 in the loader and 1061 in the setup tool.
    explicit CPIN(int promptControlId = 1028, QWidget* parent = nullptr);
    ~CPIN() override;

    // The digits typed, once the dialog ended with OK.
    std::string PinCode;

    void accept() override;

private:
    QLabel* prompt_;
    QLineEdit* edit_;
};

}  // namespace tavo::tools
