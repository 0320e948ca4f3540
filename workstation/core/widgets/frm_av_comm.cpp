/*
 * Lets the user edit the retry count, the time between retries and the call timeout, keeping each
 * box to digits while typing. Form_Load fills the boxes from the engine's settings, so it has to
 * run before the dialog is used. Accepting parses the boxes, gives the values to the engine and
 * then stores them; saving as defaults takes the same path but writes the default set. The event
 * filter and the text handler share one record per box, holding its last good text and caret.
 */
#include "workstation/core/widgets/frm_av_comm.h"

#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

int Px(long twips) { return platform::TwipsToPixels(twips); }

}  // namespace

FrmAvComm::FrmAvComm(LinkEngine& engine, platform::SettingsStore& store, QWidget* parent)
    : QDialog(parent), engine_(engine), store_(store) {
    setObjectName("FrmAvComm");
    setWindowTitle(QString::fromUtf8("Configuración RS232 avanzado"));
    setFixedSize(Px(5040), Px(2820));

    FParaCom = new QGroupBox(QString::fromUtf8("Parámetros RS232"), this);
    FParaCom->setObjectName("FParaCom");
    FParaCom->setGeometry(Px(120), Px(60), Px(3420), Px(1500));
    // Creates a label, a box and, if asked, a unit, and fills the members through the references;
    // the parent widget owns them. `top` arrives in pixels, already converted. In twips, a row at
    // 420 has its label from 420 to 705 and its box from 390 to 705, so their lower edges meet.
    auto row = [](QWidget* parent, const char* labelName, const char* caption, QLabel*& label, const char* boxName,
                  QLineEdit*& box, int top, QLabel** unit, const char* unitName) {
        label = new QLabel(QString::fromUtf8(caption), parent);
        label->setObjectName(labelName);
        label->setGeometry(Px(120), top, Px(2280), Px(285));
        box = new QLineEdit(parent);
        box->setObjectName(boxName);
        box->setGeometry(Px(2430), top - Px(30), Px(600), Px(315));
        if (unit) {
            *unit = new QLabel("s", parent);
            (*unit)->setObjectName(unitName);
            (*unit)->setGeometry(Px(3090), top, Px(200), Px(285));
        }
    };
    row(FParaCom, "LblNumReint", "Número de reintentos", LblNumReint, "TxtNumReint", TxtNumReint, Px(420), nullptr,
        nullptr);
    row(FParaCom, "LblTiempoReint", "Tiempo entre reintentos", LblTiempoReint, "TxtTiempoReint", TxtTiempoReint,
        Px(960), &LblSeg1, "LblSeg1");
    FLlamadaTel = new QGroupBox(QString::fromUtf8("Llamada teléfonica"), this);
    FLlamadaTel->setObjectName("FLlamadaTel");
    FLlamadaTel->setGeometry(Px(120), Px(1680), Px(3420), Px(900));
    row(FLlamadaTel, "LblTimeout", "Tiempo de espera", LblTimeout, "TxtTimeout", TxtTimeout, Px(420), &LblSeg2,
        "LblSeg2");

    auto button = [this](const char* name, const char* caption, int top) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(name);
        b->setGeometry(Px(3660), top, Px(1260), Px(375));
        return b;
    };
    bAceptar = button("bAceptar", "Aceptar", Px(120));
    bCancelar = button("bCancelar", "Cancel", Px(600));
    bDefecto = button("bDefecto", "Defecto", Px(1800));
    bSaveDef = button("bSaveDef", "Save Def.", Px(2280));
    bAceptar->setDefault(true);

    boxes_[0].box = TxtNumReint;
    boxes_[1].box = TxtTiempoReint;
    boxes_[2].box = TxtTimeout;
    // Each connection keeps a reference to its record, so the elements of boxes_ must stay where
    // they are while the dialog lives.
    for (DigitBox& b : boxes_) {
        b.box->installEventFilter(this);
        connect(b.box, &QLineEdit::textChanged, this, [this, &b] { DigitFilter(b); });
    }
    connect(bAceptar, &QPushButton::clicked, this, &FrmAvComm::bAceptar_Click);
    connect(bCancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(bDefecto, &QPushButton::clicked, this, &FrmAvComm::bDefecto_Click);
    connect(bSaveDef, &QPushButton::clicked, this, &FrmAvComm::bSaveDef_Click);
}

void FrmAvComm::Form_Load(const std::function<void(QObject&)>& applyLanguage) {
    if (applyLanguage) applyLanguage(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    const LinkRetrySettings& retry = engine_.Retry();
    // The filter is already connected, so setting a text also seeds its lastGoodText, which a
    // refused entry falls back to.
    SetBoxes(retry.NumReintents, retry.TimeReintents, retry.TimeoutLlamada);
}

void FrmAvComm::SetBoxes(int numReintents, int timeReintents, int timeoutLlamada) {
    TxtNumReint->setText(QString::number(numReintents));
    TxtTiempoReint->setText(QString::number(timeReintents));
    TxtTimeout->setText(QString::number(timeoutLlamada));
}

void FrmAvComm::DigitFilter(DigitBox& b) {
    const QString text = b.box->text();
    if (text.isEmpty()) return;  // an emptied box stays empty and keeps its last good text
    // One bad character refuses the whole change: typing "x" after "12" gives "12x", which is put
    // back to "12" with the caret at 2.
    bool digitsOnly = true;
    for (QChar c : text) digitsOnly = digitsOnly && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digitsOnly) {
        b.lastGoodText = text;
        b.lastCaret = b.box->cursorPosition();
        return;
    }
    // Without the blocker the setText below would emit textChanged and enter this filter again.
    const QSignalBlocker guard(b.box);
    b.box->setText(b.lastGoodText);
    b.box->setCursorPosition(b.lastCaret);
}

bool FrmAvComm::eventFilter(QObject* watched, QEvent* event) {
    // The filter sees the event before the box does, so the caret saved is the one from before the
    // edit.
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress) {
        for (DigitBox& b : boxes_) {
            if (b.box == watched) b.lastCaret = b.box->cursorPosition();
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool FrmAvComm::ReadBoxes(RetryValues& out) {
    const platform::Result parsed = ParseRetryValues(platform::FromQt(TxtNumReint->text()),
                                                     platform::FromQt(TxtTiempoReint->text()),
                                                     platform::FromQt(TxtTimeout->text()), out);
    if (parsed) return true;
    // The box's own caption names it, in the user's language.
    const QLabel* label = parsed.key == "NumReintents"    ? LblNumReint
                          : parsed.key == "TimeReintents" ? LblTiempoReint
                                                          : LblTimeout;
    // A key other than the first two falls to the timeout box, as it does for the label above, so
    // caption and focus point at the same field.
    QLineEdit* box = parsed.key == "NumReintents" ? TxtNumReint : parsed.key == "TimeReintents" ? TxtTiempoReint : TxtTimeout;
    platform::ShowMessage(platform::FromQt(label->text()) + ": " + parsed.detail, {}, platform::MsgButtons::Ok,
                          platform::MsgIcon::Exclamation);
    box->setFocus();
    return false;
}

bool FrmAvComm::ApplyBoxes(bool asDefaults) {
    RetryValues values;
    if (!ReadBoxes(values)) return false;
    // A copy of the whole record in which only the chosen three values change: saving defaults
    // leaves the values in force alone, and accepting leaves the defaults alone.
    LinkRetrySettings retry = engine_.Retry();
    (asDefaults ? retry.DefNumReintents : retry.NumReintents) = values.NumReintents;
    (asDefaults ? retry.DefTimeReintents : retry.TimeReintents) = values.TimeReintents;
    (asDefaults ? retry.DefTimeoutLlamada : retry.TimeoutLlamada) = values.TimeoutLlamada;
    engine_.SetRetry(retry);
    const platform::Result stored =
        asDefaults ? StoreRetryDefaults(store_, values) : StoreRetryValues(store_, values);
    // The engine has the values by now, so a failed write is reported but still counts as applied,
    // and accepting closes the dialog.
    if (!stored) {
        ShowFileFailure(MessageLabels::Shared().Text("LblNoSeGuarda"), stored, platform::MsgIcon::Exclamation);
    }
    return true;
}

void FrmAvComm::bAceptar_Click() {
    if (ApplyBoxes(false)) accept();
}

void FrmAvComm::bDefecto_Click() {
    const LinkRetrySettings& retry = engine_.Retry();
    // Only the boxes change here; the values in force stay as they are until the user accepts.
    SetBoxes(retry.DefNumReintents, retry.DefTimeReintents, retry.DefTimeoutLlamada);
}

// The result is not needed: the dialog stays open either way, and ReadBoxes has already reported a
// refused box. Defaults saved here remain even if the user then cancels.
void FrmAvComm::bSaveDef_Click() { ApplyBoxes(true); }

}  // namespace tavo::core
