/*
 * Asks for a PIN of at most eight characters and passes it to the callback given at construction.
 * Both buttons empty the edit box before they end the dialog.
 */
#include "workstation/core/widgets/frm_cpin.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "platform/qt_text.h"

namespace tavo::core {

FrmCPin::FrmCPin(std::function<void(const std::string&)> enviarPin, QWidget* parent)
    : QDialog(parent), enviarPin_(std::move(enviarPin)) {
    setObjectName("FrmCPin");
    setWindowTitle("Enviar codigo PIN");
    setFixedSize(260, 96);
    Label1 = new QLabel("PIN", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(14, 16, 60, 22);
    TxtPIN = new QLineEdit(this);
    TxtPIN->setObjectName("TxtPIN");
    TxtPIN->setGeometry(80, 14, 164, 24);
    TxtPIN->setEchoMode(QLineEdit::Password);
    TxtPIN->setMaxLength(8);
    bEnvia = new QPushButton("Enviar", this);
    bEnvia->setObjectName("bEnvia");
    bEnvia->setGeometry(40, 54, 90, 28);
    bEnvia->setDefault(true);
    bCancel = new QPushButton("Cancelar", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(140, 54, 90, 28);
    connect(bEnvia, &QPushButton::clicked, this, &FrmCPin::bEnvia_Click);
    connect(bCancel, &QPushButton::clicked, this, [this] {
        TxtPIN->clear();
        reject();
    });
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
}

void FrmCPin::bEnvia_Click() {
    std::string pin = platform::FromQt(TxtPIN->text());
    // The box is emptied before the callback runs, so the typed text does not stay in it however
    // long the callback takes.
    TxtPIN->clear();
    if (enviarPin_) enviarPin_(pin);
    // The callback was given a reference to this string and must copy what it needs before
    // returning, because the characters are overwritten with zeros here.
    pin.assign(pin.size(), '\0');
    accept();
}

}  // namespace tavo::core
