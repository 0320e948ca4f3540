#pragma once
// "Enviar codigo PIN": asks for the SIM PIN and hands it to the modem
// dialogue. The PIN is shown as stars and kept nowhere once it is sent.
#include <QDialog>
#include <functional>
#include <string>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavo::core {

class FrmCPin : public QDialog {
    Q_OBJECT
public:
    FrmCPin(std::function<void(const std::string&)> enviarPin, QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLineEdit* TxtPIN = nullptr;
    QPushButton* bEnvia = nullptr;
    QPushButton* bCancel = nullptr;

private:
    void bEnvia_Click();

    std::function<void(const std::string&)> enviarPin_;
};

}  // namespace tavo::core
