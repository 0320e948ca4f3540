/*
 * Lets the user edit a controller's clock and queues the telegram that sets it. Showing the dialog
 * fills the boxes from the stored reading, and accepting checks them and builds the telegram; the
 * PC button fills them from the PC's clock and then takes the same path. The reading runs from
 * seconds upwards while the boxes start with the hour, so each method that moves values maps the
 * fields explicitly.
 */
#include "workstation/monitor/widgets/frm_canvi_hora.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "platform/local_time.h"
#include "platform/qt_text.h"
#include "protocol/value_encoding.h"
#include "workstation/monitor/widgets/monitor_host.h"

namespace tavo::monitor {

QLineEdit* FrmCanviHora::MakeBox(const char* name, const char* caption) {
    auto* box = new QLineEdit(this);
    box->setObjectName(name);
    box->setMaxLength(2);
    box->setFixedWidth(fontMetrics().horizontalAdvance("000") + 12);
    box->setAlignment(Qt::AlignCenter);
    box->setPlaceholderText(caption);
    // The dialog itself filters the box's events; eventFilter needs this to pad the text when the
    // focus leaves.
    box->installEventFilter(this);
    // Any change hides the error notice. LblError_ is created after the boxes, so no box may be
    // given text before then; the placeholder set above does not count as text.
    connect(box, &QLineEdit::textChanged, this, [this] { LblError_->hide(); });
    return box;
}

FrmCanviHora::FrmCanviHora(MonitorHost& host, std::string peripheral, std::array<std::string, 7> reading,
                           QWidget* parent)
    : QDialog(parent), host_(host), peripheral_(std::move(peripheral)), reading_(std::move(reading)),
      pcClock_(platform::LocalNow) {
    setObjectName("FrmCanviHora");
    setWindowTitle("Cambio de Fecha/Hora");
    auto* top = new QVBoxLayout(this);
    auto* peripheralRow = new QHBoxLayout;
    auto* peripheralCaption = new QLabel(platform::ToQt("N\xFAmero de perif\xE9rico"), this);
    peripheralCaption->setObjectName("Label1");
    TNumeroPeriferic_ = MakeBox("TNumeroPeriferic", "");
    peripheralRow->addWidget(peripheralCaption);
    peripheralRow->addWidget(TNumeroPeriferic_);
    peripheralRow->addStretch();
    top->addLayout(peripheralRow);

    auto* grid = new QGridLayout;
    struct Cell {
        // The address of the member pointer, so the loop below can store each new box in its own
        // field.
        QLineEdit** box;
        const char* name;
        const char* caption;
    };
    const Cell cells[] = {{&THora_, "THora", "hh"}, {&TMinut_, "TMinut", "mm"}, {&TSegon_, "TSegon", "ss"},
                          {&TDia_, "TDia", "dd"},   {&TMes_, "TMes", "MM"},     {&TAno_, "TAno", "YY"},
                          {&TDiaSemana_, "TDiaSemana", "dW"}};
    // Runs ahead of i, because separators and gaps take columns too: the seven boxes land in
    // columns 0, 2, 4, 6, 8, 10 and 12.
    int column = 0;
    for (int i = 0; i < 7; ++i) {
        *cells[i].box = MakeBox(cells[i].name, cells[i].caption);
        auto* caption = new QLabel(cells[i].caption, this);
        caption->setObjectName(QString("Lbl%1").arg(cells[i].name));
        caption->setAlignment(Qt::AlignCenter);
        // Uses the column without advancing it, so the caption stands right above its box; the
        // next line moves on.
        grid->addWidget(caption, 0, column);
        grid->addWidget(*cells[i].box, 1, column++);
        // ":" between hour, minute and second and between day, month and year.
        if (i == 0 || i == 1 || i == 3 || i == 4) grid->addWidget(new QLabel(":", this), 1, column++);
        if (i == 2 || i == 5) grid->setColumnMinimumWidth(column++, 12);
    }
    top->addLayout(grid);
    LblError_ = new QLabel(" Valor INCORRECTO ", this);
    LblError_->setObjectName("LblError");
    LblError_->setStyleSheet("QLabel { color: white; background: red; font-weight: bold; }");
    LblError_->setAlignment(Qt::AlignCenter);
    LblError_->hide();
    top->addWidget(LblError_);
    auto* buttons = new QHBoxLayout;
    bAceptar_ = new QPushButton("Aceptar", this);
    bAceptar_->setObjectName("bAceptar");
    bAceptar_->setAutoDefault(false);
    bCancelar_ = new QPushButton("Cancelar", this);
    bCancelar_->setObjectName("bCancelar");
    bCancelar_->setAutoDefault(false);
    BPC_TAVO_ = new QPushButton("PC - TAVO", this);
    BPC_TAVO_->setObjectName("BPC_TAVO");
    BPC_TAVO_->setToolTip("Asigna la hora del PC al TAVO");
    // Enter in a box presses this button, since the other two have autoDefault off.
    BPC_TAVO_->setDefault(true);
    buttons->addWidget(BPC_TAVO_);
    buttons->addStretch();
    buttons->addWidget(bAceptar_);
    buttons->addWidget(bCancelar_);
    top->addLayout(buttons);
    connect(bAceptar_, &QPushButton::clicked, this, [this] { bAceptar_Click(); });
    connect(BPC_TAVO_, &QPushButton::clicked, this, [this] { BPC_TAVO_Click(); });
    connect(bCancelar_, &QPushButton::clicked, this, &QDialog::reject);
    host_.ApplyLanguage(*this);
}

// Loads the reading given at construction on each show event, so earlier edits in the boxes are
// replaced.
void FrmCanviHora::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Reading order: second, minute, hour, day, month, year, weekday.
    auto two = [](const std::string& text) { return platform::ToQt(protocol::PadZeros(text, 2)); };
    TNumeroPeriferic_->setText(two(peripheral_));
    // Must follow the order of reading_, not that of the screen: index 0 is the second and index 2
    // the hour.
    QLineEdit* boxes[7] = {TSegon_, TMinut_, THora_, TDia_, TMes_, TAno_, TDiaSemana_};
    for (int i = 0; i < 7; ++i) boxes[i]->setText(two(reading_[static_cast<std::size_t>(i)]));
}

// Pads a box when the focus leaves it, so "5" becomes "05". The event still goes to the base
// class, so the box handles the loss of focus as usual.
bool FrmCanviHora::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (auto* box = qobject_cast<QLineEdit*>(watched)) {
            box->setText(platform::ToQt(protocol::PadZeros(platform::FromQt(box->text()), 2)));
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Turns the field that CheckClock names into its widget. The final return only serves a value
// outside the enumeration.
QLineEdit* FrmCanviHora::BoxOf(ClockBox box) const {
    switch (box) {
    case ClockBox::Hour: return THora_;
    case ClockBox::Minute: return TMinut_;
    case ClockBox::Second: return TSegon_;
    case ClockBox::Month: return TMes_;
    case ClockBox::Day: return TDia_;
    case ClockBox::Weekday: return TDiaSemana_;
    case ClockBox::Year: return TAno_;
    case ClockBox::Peripheral: return TNumeroPeriferic_;
    }
    return THora_;
}

ClockTexts FrmCanviHora::Texts() const {
    // Pads again because a box that still has the focus has not been through eventFilter.
    auto text = [](const QLineEdit* box) { return protocol::PadZeros(platform::FromQt(box->text()), 2); };
    return {text(THora_), text(TMinut_), text(TSegon_), text(TDia_), text(TMes_), text(TAno_), text(TDiaSemana_)};
}

// Setting a different text fires textChanged, so an error notice from an earlier attempt
// disappears as well.
void FrmCanviHora::SetTexts(const ClockTexts& t) {
    THora_->setText(platform::ToQt(t.hour));
    TMinut_->setText(platform::ToQt(t.minute));
    TSegon_->setText(platform::ToQt(t.second));
    TDia_->setText(platform::ToQt(t.day));
    TMes_->setText(platform::ToQt(t.month));
    TAno_->setText(platform::ToQt(t.year));
    TDiaSemana_->setText(platform::ToQt(t.weekday));
}

void FrmCanviHora::bAceptar_Click() {
    const ClockTexts texts = Texts();
    const std::string peripheral = platform::FromQt(TNumeroPeriferic_->text());
    // CheckClock names one failing field; the dialog stays open with the focus there, and nothing
    // is queued.
    if (const auto failing = CheckClock(texts, peripheral)) {
        LblError_->show();
        BoxOf(*failing)->setFocus();
        return;
    }
    // Queued to be sent, after which the dialog closes at once without waiting for the
    // controller's reply.
    host_.Telegrams().QueueTelegram(BuildClockSet(peripheral, texts), "");
    accept();
}

// Replaces the seven clock boxes but not the peripheral number, then goes through the same check
// as typed values, so a wrong peripheral still stops it.
void FrmCanviHora::BPC_TAVO_Click() {
    SetTexts(ClockFromPc(pcClock_()));
    bAceptar_Click();
}

}  // namespace tavo::monitor
