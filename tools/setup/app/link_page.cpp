/*
 * Edits the link settings, which are the serial line, the modem and the retry limits, and offers
 * the erase page. Most widgets write into the dialog's Settings as soon as the user changes them
 * and set LinkSettingsChanged. The peripheral number and the phone number are taken later, the
 * first when its box loses the focus or the page is left, the second only on leaving.
 * RefreshLinkPage works out from the worker's line state and the modem box what may be used.
 * Avanzado collects its values in its own members, and they reach Settings only after OK.
 */
#include "tools/setup/app/link_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"
#include "tools/setup/app/ctsetup_dlg.h"

namespace tavo::setup {
namespace {

// This helper and the next two use the number as the object name, so 1021 becomes "1021".
QLabel* Caption(QWidget* parent, const char* key, int id) {
    auto* label = new QLabel(tools::LanguageQText(key), parent);
    label->setObjectName(QString::number(id));
    return label;
}

QPushButton* Button(QWidget* parent, const char* key, int id) {
    auto* button = new QPushButton(tools::LanguageQText(key), parent);
    button->setObjectName(QString::number(id));
    return button;
}

QLineEdit* Edit(QWidget* parent, int id) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    return edit;
}

}  // namespace

LinkPage::LinkPage(CTSetupDlg* dialog) : SetupPage(dialog, 10, "Dlg10") {
    const SetupSettings& s = dialog->Settings;
    auto* layout = new QVBoxLayout(this);
    lineGroup_ = new QGroupBox(tools::LanguageQText("Dlg10.CONFIG.RS."), this);
    lineGroup_->setObjectName("1104");
    auto* grid = new QGridLayout(lineGroup_);
    const char* keys[] = {"Dlg10.STATIC.NUMP.", "Dlg10.STATIC.BAUD.", "Dlg10.STATIC.PARIDAD.",
                          "Dlg10.STATIC.LONB.", "Dlg10.STATIC.STOPB.", "Dlg10.STATIC.PORT."};
    for (int i = 0; i < 6; ++i) {
        // Numbers and rows go up together: label 0 is 1021 in row 0, and label 5, the port, is
        // 1026 in row 5.
        serialLabels_[static_cast<std::size_t>(i)] = Caption(lineGroup_, keys[i], 1021 + i);
        grid->addWidget(serialLabels_[static_cast<std::size_t>(i)], i, 0);
    }
    peripheral_ = Edit(lineGroup_, 1006);
    peripheral_->setText(QString::number(s.NumPerif));
    peripheral_->installEventFilter(this);
    grid->addWidget(peripheral_, 0, 1);
    const int comboIds[] = {1008, 1009, 1010, 1011, 1012};
    for (int i = 0; i < 5; ++i) {
        // The serial lists are pure lists: nothing can be typed into them.
        auto* combo = new QComboBox(lineGroup_);
        combo->setObjectName(QString::number(comboIds[i]));
        serial_[static_cast<std::size_t>(i)] = combo;
        // Row 0 belongs to the peripheral number, so list i sits in row i + 1: the baud rate in
        // row 1, the port in row 5.
        grid->addWidget(combo, i + 1, 1);
    }
    // Entry 3 is shown when the stored rate is not in the table. Settings keeps its own rate until
    // the user picks from one of the serial lists, as SerialChanged then stores the rate on show.
    int baudIndex = 3;
    for (std::size_t i = 0; i < std::size(kBaudRates); ++i) {
        serial_[0]->addItem(QString::number(kBaudRates[i]));
        if (kBaudRates[i] == s.Baudios) baudIndex = static_cast<int>(i);
    }
    // The position in the list is the stored parity value, so the order of these names must not
    // change.
    for (int p = 0; p < 3; ++p) serial_[1]->addItem(dialog->ParityName(p));
    serial_[2]->addItems({"7", "8"});
    serial_[3]->addItems({"1", "2"});
    serial_[4]->addItems({"COM 1", "COM 2", "COM 3", "COM 4"});
    serial_[0]->setCurrentIndex(baudIndex);
    serial_[1]->setCurrentIndex(s.Paridad);
    // The list starts at 7 data bits: 7 selects entry 0 and 8 selects entry 1. SerialChanged adds
    // the 7 back.
    serial_[2]->setCurrentIndex(s.Longitud - 7);
    // Zero stands for one stop bit, and any other value is shown as 2.
    serial_[3]->setCurrentIndex(s.StopBits != 0 ? 1 : 0);
    // Ports count from 0, so 0 is "COM 1" and 3 is "COM 4". A higher port selects nothing, and
    // SerialChanged then leaves Puerto as it is.
    serial_[4]->setCurrentIndex(s.Puerto < 4 ? s.Puerto : -1);
    for (QComboBox* combo : serial_)
        connect(combo, &QComboBox::activated, this, &LinkPage::SerialChanged);
    layout->addWidget(lineGroup_);

    modem_ = new QCheckBox(tools::LanguageQText("Dlg10.CHECK.MODEM."), this);
    modem_->setObjectName("1030");
    modem_->setChecked(s.UsarModem);
    layout->addWidget(modem_);
    modemGroup_ = new QGroupBox(tools::LanguageQText("Dlg10.PARAM.MODEM."), this);
    modemGroup_->setObjectName("1031");
    auto* modemGrid = new QGridLayout(modemGroup_);
    modemGrid->addWidget(Caption(modemGroup_, "Dlg10.STATIC.NUM.TEL.", 1035), 0, 0);
    phone_ = new QComboBox(modemGroup_);
    phone_->setObjectName("1032");
    phone_->setEditable(true);
    // The list is the recent numbers, rebuilt when the page is left.
    phone_->setInsertPolicy(QComboBox::NoInsert);
    modemGrid->addWidget(phone_, 0, 1, 1, 2);
    modemGrid->addWidget(Caption(modemGroup_, "Dlg10.STATIC.TIPO.", 1136), 1, 0);
    tone_ = new QRadioButton(tools::LanguageQText("Dlg10.TONOS."), modemGroup_);
    tone_->setObjectName("1033");
    pulse_ = new QRadioButton(tools::LanguageQText("Dlg10.PULSOS."), modemGroup_);
    pulse_->setObjectName("1034");
    (s.Tonos ? tone_ : pulse_)->setChecked(true);
    modemGrid->addWidget(tone_, 1, 1);
    modemGrid->addWidget(pulse_, 1, 2);
    modemGrid->addWidget(Caption(modemGroup_, "Dlg10.STATIC.INI.", 1105), 2, 0);
    init_ = Edit(modemGroup_, 1103);
    init_->setText(platform::ToQt(s.CadenaIni));
    modemGrid->addWidget(init_, 2, 1, 1, 2);
    layout->addWidget(modemGroup_);

    auto* buttons = new QHBoxLayout;
    hangUp_ = Button(this, "Dlg10.COLGAR.", 1013);
    pin_ = Button(this, "Dlg10.BUTTON.PIN.", 1118);
    advanced_ = Button(this, "Dlg10.BUTTON.AVZ.", 1138);
    buttons->addWidget(hangUp_);
    buttons->addWidget(pin_);
    buttons->addWidget(advanced_);
    layout->addLayout(buttons);
    layout->addStretch(1);
    FillPhones();

    // Connected only after the boxes were set from Settings: an earlier setChecked would run the
    // handlers and mark the settings as changed.
    connect(modem_, &QCheckBox::toggled, this, &LinkPage::ModemChanged);
    connect(init_, &QLineEdit::textEdited, this, [this](const QString& text) {
        dialog_->Settings.CadenaIni = platform::FromQt(text);
        dialog_->LinkSettingsChanged = true;
    });
    // The two radio buttons share a parent and exclude each other, so choosing pulse switches tone
    // off and this one handler catches both directions.
    connect(tone_, &QRadioButton::toggled, this, [this](bool on) {
        dialog_->Settings.Tonos = on;
        dialog_->LinkSettingsChanged = true;
    });
    connect(hangUp_, &QPushButton::clicked, this, [this] {
        // One button serves two states: with the line up it queues a hang-up, and otherwise it
        // calls off a dial in progress.
        if (dialog_->Worker().ModemLineUp())
            Queue(SetupJob::HangUp);
        else
            dialog_->Worker().CancelDial();
    });
    connect(pin_, &QPushButton::clicked, this, [this] {
        // Keeps the PIN from being queued twice. The job's result brings the button back through
        // RefreshLinkPage, if the line state allows it.
        pin_->setEnabled(false);
        Queue(SetupJob::SimPin);
    });
    connect(advanced_, &QPushButton::clicked, this, &LinkPage::Advanced);
    // The widgets were all created enabled, so the line state is applied once here.
    RefreshLinkPage();
}

// Empty entries are left out of the list, but the first entry always goes into the box, even when
// it is empty. PhoneList therefore needs at least one element.
void LinkPage::FillPhones() {
    const auto& list = dialog_->Settings.PhoneList;
    phone_->clear();
    for (const std::string& number : list) {
        if (!number.empty()) phone_->addItem(platform::ToQt(number));
    }
    // Must come last, because clearing the list and adding its first item both change the text in
    // the box.
    phone_->setEditText(platform::ToQt(list[0]));
}

void LinkPage::SerialChanged() {
    SetupSettings& s = dialog_->Settings;
    // With nothing selected the index is -1, which must not reach the table, so the old rate
    // stays.
    if (serial_[0]->currentIndex() >= 0) s.Baudios = kBaudRates[serial_[0]->currentIndex()];
    s.Paridad = static_cast<std::uint8_t>(std::max(0, serial_[1]->currentIndex()));
    // Entry 1 gives 1 + 7 = 8 data bits. No selection counts as entry 0 and gives 7.
    s.Longitud = static_cast<std::uint8_t>(std::max(0, serial_[2]->currentIndex()) + 7);
    // Matches the constructor: entry 1 is stored as 2 and entry 0 as 0, not as 1.
    s.StopBits = serial_[3]->currentIndex() == 1 ? 2 : 0;
    if (serial_[4]->currentIndex() >= 0) s.Puerto = static_cast<std::uint8_t>(serial_[4]->currentIndex());
    dialog_->LinkSettingsChanged = true;
}

void LinkPage::ModemChanged(bool on) {
    // The first argument hands the worker the line state it already reports, so that part does not
    // change here.
    dialog_->Worker().SetModemLine(dialog_->Worker().ModemLineUp(), true);
    dialog_->Settings.UsarModem = on;
    dialog_->LinkSettingsChanged = true;
    // Reads the modem box's new state to enable or disable the modem group.
    RefreshLinkPage();
}

void LinkPage::RefreshLinkPage() {
    const bool lineUp = dialog_->Worker().ModemLineUp();
    const bool dialling = dialog_->Worker().Dialling();
    // The line must be neither up nor being dialled before the serial lists, the modem box and the
    // advanced settings may change.
    const bool serialFree = !lineUp && !dialling;
    // Starts at 1 because label 0 belongs to the peripheral number, which can still be changed
    // while the line is up.
    for (std::size_t i = 1; i < serialLabels_.size(); ++i) serialLabels_[i]->setEnabled(serialFree);
    for (QComboBox* combo : serial_) combo->setEnabled(serialFree);
    modem_->setEnabled(serialFree);
    advanced_->setEnabled(serialFree);
    // The modem's own settings and the PIN also need the modem box to be checked.
    const bool modemFree = !lineUp && modem_->isChecked() && !dialling;
    modemGroup_->setEnabled(modemFree);
    pin_->setEnabled(modemFree);
    // Disabling the group disables everything in it, so the peripheral number is locked as well,
    // but only while dialling.
    lineGroup_->setEnabled(!dialling);
    // Stays enabled in every state, as it is the way to stop a dial while the rest of the page is
    // locked.
    hangUp_->setEnabled(true);
}

// Puts the number from the box into the recent list, then rebuilds the list so that the box shows
// its first entry.
void LinkPage::LeaveLinkPage() {
    TakePhoneNumber(dialog_->Settings, platform::FromQt(phone_->currentText()));
    FillPhones();
}

void LinkPage::OnEnter() { RefreshLinkPage(); }

void LinkPage::OnLeave() {
    // A refused number does not stop the leaving: the phone number is still taken, and the timer
    // set by CheckPeripheral brings the page back afterwards.
    CheckPeripheral();
    LeaveLinkPage();
}

// The result is not looked at, since a failed hang-up or PIN also has to give the buttons their
// proper state back.
void LinkPage::OnJobResult(SetupJob job, bool) {
    if (job != SetupJob::HangUp && job != SetupJob::SimPin) return;
    RefreshLinkPage();
    dialog_->LinkSettingsChanged = true;
}

void LinkPage::CheckPeripheral() {
    // The message box takes the focus from the box, and a click on the tree
    // that took it goes on to leave the page: one refusal answers them all
    // until the page is back with the number in hand.
    if (checking_ || peripheralRefocus_) return;
    // An empty result means that the text was refused. Settings then keeps the last good number.
    const auto number = ParsePeripheralNumber(platform::FromQt(peripheral_->text()));
    if (number) {
        // Leaving the box without a new number is no change, so PeripheralChanged is set only when
        // the value differs.
        if (*number != dialog_->Settings.NumPerif) {
            dialog_->Settings.NumPerif = *number;
            dialog_->PeripheralChanged = true;
        }
        // Shows the number as it was understood, which may be written differently from the text
        // typed.
        peripheral_->setText(QString::number(*number));
        return;
    }
    checking_ = true;
    platform::ShowMessage(tools::LookupText("Dlg10.Error.NumPerif."));
    checking_ = false;
    // Takes over from checking_ until the timer has run, so that leaving the page in between
    // brings no second message.
    peripheralRefocus_ = true;
    // Once Qt has finished moving the focus, which clears the box's
    // selection, and the tree its current item: the page comes back with the
    // wrong number selected.
    QTimer::singleShot(0, this, [this] {
        // The page is selected again only if the user's click has moved on to another one.
        if (!isVisible()) dialog_->SelectPage(Index());
        peripheral_->setFocus();
        peripheral_->selectAll();
        peripheralRefocus_ = false;
    });
}

bool LinkPage::eventFilter(QObject* watched, QEvent* event) {
    // Once the page is hidden this check is skipped, and OnLeave makes it instead.
    if (watched == peripheral_ && event->type() == QEvent::FocusOut && isVisible()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Switching to another window or opening a popup, such as the box's context menu, takes
        // the focus for a while but is not leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) CheckPeripheral();
    }
    return SetupPage::eventFilter(watched, event);
}

// The dialog works on its own copies, so Cancel leaves Settings untouched and the change flag
// unset.
void LinkPage::Advanced() {
    Avanzado dialog(dialog_->Settings, this);
    if (dialog.exec() != QDialog::Accepted) return;
    dialog_->Settings.Repeticiones = dialog.Repeticiones;
    dialog_->Settings.TimeoutRS = dialog.TimeoutRS;
    dialog_->Settings.TimeoutLlamada = dialog.TimeoutLlamada;
    dialog_->LinkSettingsChanged = true;
}

Avanzado::Avanzado(const SetupSettings& s, QWidget* parent) : QDialog(parent) {
    setObjectName("Avanzado");
    setWindowTitle(tools::LanguageQText("Avanzado.Title."));
    auto* layout = new QVBoxLayout(this);
    auto* rs = new QGroupBox(tools::LanguageQText("Avanzado.STATIC_RS."), this);
    rs->setObjectName("1045");
    auto* rsGrid = new QGridLayout(rs);
    rsGrid->addWidget(Caption(rs, "Avanzado.STATIC_REPE.", 1044), 0, 0);
    auto* retries = Edit(rs, 1051);
    rsGrid->addWidget(retries, 0, 1);
    rsGrid->addWidget(Caption(rs, "Avanzado.STATIC_TIME.", 1046), 1, 0);
    auto* reply = Edit(rs, 1042);
    rsGrid->addWidget(reply, 1, 1);
    rsGrid->addWidget(Caption(rs, "Avanzado.STATIC_SEG.", 1047), 1, 2);
    layout->addWidget(rs);
    auto* tel = new QGroupBox(tools::LanguageQText("Avanzado.STATIC_TEL."), this);
    tel->setObjectName("1048");
    auto* telGrid = new QGridLayout(tel);
    telGrid->addWidget(Caption(tel, "Avanzado.STATIC_TIME_TEL.", 1049), 0, 0);
    auto* call = Edit(tel, 1043);
    telGrid->addWidget(call, 0, 1);
    telGrid->addWidget(Caption(tel, "Avanzado.STATIC_SEG.", 1050), 0, 2);
    layout->addWidget(tel);
    auto* defaults = Button(this, "Avanzado.BUTTON_DEF.", 1041);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("IDCANCEL");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(defaults);
    bottom->addWidget(buttons, 1);
    layout->addLayout(bottom);
    connect(buttons, &QDialogButtonBox::accepted, this, &Avanzado::accept);
    // reject is virtual, so this connection still ends in Avanzado::reject.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The order is retries, reply timeout, call timeout, the same as in the Show calls below. The
    // edits must exist before the first Show.
    edits_.emplace(retries, reply, call);
    // The settings are captured by copy, so the button does not depend on the caller's object. It
    // only fills the boxes, and the defaults still need OK to take effect.
    connect(defaults, &QPushButton::clicked, this,
            [this, s] { edits_->Show({s.DefRepeticiones, s.DefTimeoutRS, s.DefTimeoutLlamada}); });
    edits_->Show({s.Repeticiones, s.TimeoutRS, s.TimeoutLlamada});
}

// The check yields either the box it refused or the three values. On a refusal the dialog stays
// open with the focus in that box.
void Avanzado::accept() {
    const auto checked = edits_->Check("Avanzado");
    if (auto* const* refused = std::get_if<QLineEdit*>(&checked)) {
        (*refused)->setFocus();
        return;
    }
    const auto& values = std::get<tools::RetryValues>(checked);
    // The members are filled before QDialog::accept ends exec, because LinkPage::Advanced reads
    // them as soon as exec returns.
    Repeticiones = static_cast<std::uint32_t>(values.retries);
    TimeoutRS = static_cast<std::uint32_t>(values.replyTimeoutMs);
    TimeoutLlamada = static_cast<std::uint32_t>(values.callTimeoutMs);
    QDialog::accept();
}

// Escape and the window's close button come through here as well as Cancel.
void Avanzado::reject() {
    // The entries are read back however the dialog goes; only OK uses them.
    edits_->Check("Avanzado");
    // Closes the dialog whatever the check found, so a bad entry cannot hold it open.
    QDialog::reject();
}

ErasePage::ErasePage(CTSetupDlg* dialog) : SetupPage(dialog, 11, "Dlg11") {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(tools::LanguageQText("Dlg11.TEXTO."), this);
    group->setObjectName("1037");
    auto* inner = new QVBoxLayout(group);
    const char* keys[] = {"Dlg11.Memoria.", "Dlg11.BaseDatos.", "Dlg11.MemYDatos.", "Dlg11.Setup."};
    for (int i = 0; i < 4; ++i) {
        auto* kind = new QRadioButton(tools::LanguageQText(keys[i]), group);
        // The four kinds get the numbers 1107 to 1110, in the order of the keys.
        kind->setObjectName(QString::number(1107 + i));
        // Set before the handler is connected, so the first button does not report itself: kind_
        // must start as 0 to match it.
        kind->setChecked(i == 0);
        connect(kind, &QRadioButton::toggled, this, [this, i](bool on) {
            // A new choice makes two signals, one from the button going off and one from the
            // button going on. Only the second carries the new kind.
            if (on) kind_ = static_cast<std::uint8_t>(i);
        });
        inner->addWidget(kind);
    }
    auto* erase = Button(group, "Dlg11.Button.Borrar.", 1106);
    erase->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    inner->addWidget(erase);
    layout->addWidget(group);
    auto* note = Caption(this, "Dlg11.NOTA.", 1117);
    note->setWordWrap(true);
    layout->addWidget(note);
    layout->addStretch(1);
    connect(erase, &QPushButton::clicked, this, &ErasePage::Erase);
}

void ErasePage::Erase() {
    // Set before the job is queued, because the job itself does not say what to erase.
    dialog_->EraseKind = kind_;
    Queue(SetupJob::Erase);
}

// Erase is the only job this page queues, so the result is taken as its answer without a look at
// the job.
void ErasePage::OnJobResult(SetupJob, bool ok) {
    if (ok)
        platform::ShowMessage(tools::LookupText("Dlg11.Ok."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Information);
    else
        platform::ShowMessage(tools::LookupText("Dlg11.Error."));
}

}  // namespace tavo::setup
