/*
 * Takes one new value for a register, turns it into a write telegram and queues it. Activate has
 * to run before a value is entered: it copies the shared edit request into request_, and the
 * typing filter, the ON and OFF buttons and the write all depend on that copy. Typed text passes
 * TNuevoValor_Change, which undoes refused input, and then BOk_Click, which the two buttons use as
 * well. A single-shot timer runs from construction and closes the form unless a key press in the
 * value box stops it. Every close ends in closeEvent, which empties the shared request and emits
 * Closed.
 */
#include "workstation/monitor/widgets/frm_nova_dada.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QMdiSubWindow>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/monitor_host.h"

namespace tavo::monitor {
namespace {

const char* const kOrigin = "Modificaci\xF3n desde NUEVOVALOR";

QPushButton* MakeButton(QWidget* parent, const char* name, const char* text) {
    auto* button = new QPushButton(platform::ToQt(text), parent);
    button->setObjectName(name);
    return button;
}

}  // namespace

FrmNovaDada::FrmNovaDada(MonitorHost& host, QWidget* parent) : QWidget(parent), host_(host) {
    setObjectName("FrmNovaDada");
    setWindowTitle("Nuevo Valor");
    auto* grid = new QGridLayout(this);
    const char* rows[] = {"Registro", "Valor", "Nuevo valor"};
    for (int i = 0; i < 3; ++i) {
        auto* caption = new QLabel(rows[i], this);
        caption->setObjectName(QString("Lbl(%1)").arg(i));
        grid->addWidget(caption, i, 0);
    }
    LblRegistro_ = new QLabel("??", this);
    LblRegistro_->setObjectName("LblRegistro");
    LblValor_ = new QLabel("??", this);
    LblValor_->setObjectName("LblValor");
    TNuevoValor_ = new QLineEdit(this);
    TNuevoValor_->setObjectName("TNuevoValor");
    // The filter sees a key before the line edit handles it, which is what lets the caret be noted
    // before the text changes.
    TNuevoValor_->installEventFilter(this);
    grid->addWidget(LblRegistro_, 0, 1, 1, 2);
    grid->addWidget(LblValor_, 1, 1, 1, 2);
    grid->addWidget(TNuevoValor_, 2, 1, 1, 2);
    BOk_ = MakeButton(this, "BOk", "&Aceptar");
    BOk_->setDefault(true);
    BCancelar_ = MakeButton(this, "BCancelar", "Cancelar");
    BOn_ = MakeButton(this, "BOn", "ON");
    BOn_->setStyleSheet("QPushButton { background: #00FF00; }");
    BOff_ = MakeButton(this, "BOff", "OFF");
    BOff_->setStyleSheet("QPushButton { background: #FF0000; }");
    grid->addWidget(BOn_, 3, 0);
    grid->addWidget(BOff_, 3, 1);
    grid->addWidget(BOk_, 4, 1);
    grid->addWidget(BCancelar_, 4, 2);
    BOn_->hide();
    BOff_->hide();
    // Never shown: it holds the message that BOk_Click displays when no telegram can be built.
    LblErrorDbl_ = new QLabel(platform::ToQt("El valor entrado es incorrecto."), this);
    LblErrorDbl_->setObjectName("LblErrorDbl");
    LblErrorDbl_->hide();
    TimFora_ = new QTimer(this);
    TimFora_->setObjectName("TimFora");
    TimFora_->setSingleShot(true);
    TimFora_->setInterval(kCloseAfterMs);

    connect(TNuevoValor_, &QLineEdit::textChanged, this, [this] { TNuevoValor_Change(); });
    // The form is a plain QWidget, not a QDialog, so Enter in the box is connected here and not
    // left to the default button.
    connect(TNuevoValor_, &QLineEdit::returnPressed, this, [this] { BOk_Click(); });
    connect(BOk_, &QPushButton::clicked, this, [this] { BOk_Click(); });
    connect(BOn_, &QPushButton::clicked, this, [this] { BOn_Click(); });
    connect(BOff_, &QPushButton::clicked, this, [this] { BOff_Click(); });
    connect(BCancelar_, &QPushButton::clicked, this, [this] { CloseForm(); });
    connect(TimFora_, &QTimer::timeout, this, [this] { CloseForm(); });
    host_.ApplyLanguage(*this);
    TimFora_->start();
}

// Copies the shared request, so later changes to it do not reach this form until the next
// activation. The register's type decides the value class, which in turn selects the typing filter
// and shows ON and OFF for on/off registers only. The close timer is not touched here.
void FrmNovaDada::Activate() {
    request_ = CurrentValueEditRequest();
    const ValueEditRequest& request = request_;
    class_ = ClassOfType(request.RegisterType);
    BOn_->setVisible(class_ == ValueClass::OnOff);
    BOff_->setVisible(class_ == ValueClass::OnOff);
    LblRegistro_->setText(platform::ToQt(request.RegisterText));
    LblValor_->setText(platform::ToQt(request.CurrentValue));
    lastGoodText_.clear();
    lastCaret_ = 0;
    textFilterGuard_ = false;
}

// Also starts the countdown again after typing has stopped it.
void FrmNovaDada::RestartCloseTimer() {
    TimFora_->stop();
    TimFora_->start();
}

// Checks the whole text after each change, not the single key, so pasted text is filtered too. An
// empty text is let through unchecked, so the user can delete everything.
void FrmNovaDada::TNuevoValor_Change() {
    const QString text = TNuevoValor_->text();
    if (text.isEmpty() || textFilterGuard_) return;
    if (AcceptWhileTyping(class_, platform::FromQt(text))) {
        lastGoodText_ = text;
        lastCaret_ = TNuevoValor_->cursorPosition();
        return;
    }
    // A refused key leaves the text and the caret as they were before it.
    textFilterGuard_ = true;
    // setText emits textChanged before it returns and so enters this function again; the guard
    // makes that inner call leave at once.
    TNuevoValor_->setText(lastGoodText_);
    textFilterGuard_ = false;
    // setText puts the caret at the end, so it can be put back only afterwards.
    TNuevoValor_->setCursorPosition(lastCaret_);
}

// An empty box does nothing. A text that gives no telegram shows the message and returns the focus
// to the box with the form still open; otherwise the telegram is queued and the form closes.
void FrmNovaDada::BOk_Click() {
    const std::string text = platform::FromQt(TNuevoValor_->text());
    if (text.empty()) return;
    const ValueEditRequest& request = request_;
    const auto telegram = BuildValueWrite({request.RegisterText, request.Peripheral, request.CommandPair,
                                           request.RegisterType},
                                          text);
    if (!telegram) {
        platform::ShowMessage(platform::FromQt(LblErrorDbl_->text()), "", platform::MsgButtons::Ok);
        TNuevoValor_->setFocus();
        return;
    }
    host_.Telegrams().QueueTelegram(*telegram, kOrigin);
    CloseForm();
}

// The word goes through the box, so it takes the same typing filter and the same write path as
// typed text.
void FrmNovaDada::BOn_Click() {
    TNuevoValor_->setText("On");
    BOk_Click();
}

void FrmNovaDada::BOff_Click() {
    TNuevoValor_->setText("Off");
    BOk_Click();
}

void FrmNovaDada::CloseForm() {
    TimFora_->stop();
    // Inside an MDI area the frame has to close, not just its content. QMdiSubWindow closes its
    // inner widget in turn, so closeEvent below still runs.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->close();
    else close();
}

bool FrmNovaDada::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TNuevoValor_) {
        if (event->type() == QEvent::KeyPress) {
            // Typing means the user wants the dialog: it no longer closes by itself.
            TimFora_->stop();
            // By the time textChanged arrives the caret has already moved past the new character.
            // This earlier position is the one a refused key is set back to: typing at position 3
            // returns to 3, not 4.
            lastCaret_ = TNuevoValor_->cursorPosition();
        } else if (event->type() == QEvent::MouseButtonPress) {
            lastCaret_ = TNuevoValor_->cursorPosition();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Common end of every close, whether by a button, the timer or the window frame. Closed is emitted
// after the shared request is emptied, so its receivers find no request left.
void FrmNovaDada::closeEvent(QCloseEvent* event) {
    TimFora_->stop();
    // The request lives only as long as the dialog.
    CurrentValueEditRequest() = ValueEditRequest{};
    BOn_->hide();
    BOff_->hide();
    emit Closed();
    QWidget::closeEvent(event);
}

}  // namespace tavo::monitor
