/*
 * Lets the user edit a private copy of the link settings on three tabbed pages. The constructor
 * builds the pages from that copy, and the controls then hold the entries until OK. Changing tabs
 * and pressing OK both run InvalidPage, which brings the user back to the first page it refuses.
 * Only when it passes does accept write the controls back into the copy, so Cancel leaves the copy
 * as it was given. The flag checking_ keeps these checks from starting one another while a message
 * or a page change is under way.
 */
#include "tools/loader/app/cdconfig.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "tools/common/language_table.h"
#include "tools/common/widgets/language_text.h"

namespace tavo::loader {

namespace {

using tools::LanguageQText;

QLabel* Label(const char* key, const char* id, QWidget* parent) {
    auto* label = new QLabel(LanguageQText(key), parent);
    label->setObjectName(id);
    return label;
}

// Drop-down lists that take no typed text: the item chosen is the value.
QComboBox* List(const QStringList& items, int index, const char* id, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(id);
    combo->addItems(items);
    // An index past the end selects the first item instead of leaving the list blank: index 2 in a
    // list of two becomes 0.
    combo->setCurrentIndex(index < combo->count() ? index : 0);
    return combo;
}

QLineEdit* Edit(const QString& text, const char* id, QWidget* parent) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(id);
    return edit;
}

}  // namespace

CDConfig::CDConfig(const LinkSettings& link, const LoaderSettings& defaults, QWidget* parent)
    : QDialog(parent), values_(link), defaults_(defaults) {
    setObjectName("CDConfig");
    setWindowTitle(LanguageQText("CDConfig.Title."));
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("1040");
    tabs_->addTab(SerialPage(), LanguageQText("CDConfig.STATIC_CONFIG1."));
    tabs_->addTab(ModemPage(), LanguageQText("CDConfig.STATIC_CONFIG2."));
    tabs_->addTab(RetriesPage(), LanguageQText("CDConfig.STATIC_CONFIG3."));
    // Connected only after all pages are in. Adding the first tab already changes the current
    // index, and OnTabChanged would then use retryEdits_ before RetriesPage has filled it.
    connect(tabs_, &QTabWidget::currentChanged, this, &CDConfig::OnTabChanged);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Ok)->setObjectName("IDOK");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("IDCANCEL");
    // OK goes through the override, which can refuse and keep the dialog open; Cancel goes
    // straight to QDialog and checks nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CDConfig::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(buttons);
}

CDConfig::~CDConfig() = default;

QWidget* CDConfig::SerialPage() {
    // Created without a parent, because addTab hands the page to the tab control, which then owns
    // it.
    auto* page = new QWidget;
    page->setObjectName("Serial");
    // The number is padded to two digits, so 5 shows as "05". Once the user leaves the field,
    // CheckPeripheral's form replaces it and it reads "5".
    const QString text = values_.PeripheralNumber == kNoPeripheral
                             ? QString("--")
                             : QString("%1").arg(values_.PeripheralNumber, 2, 10, QLatin1Char('0'));
    peripheral_ = Edit(text, "1006", page);
    connect(peripheral_, &QLineEdit::editingFinished, this, &CDConfig::OnPeripheralLeft);
    QStringList bauds;
    // The setting stores a position in kBaudRates, not the rate, so this list must keep the order
    // of that table.
    for (std::uint32_t baud : kBaudRates) bauds << QString::number(baud);
    baud_ = List(bauds, values_.BaudIndex, "1008", page);
    parity_ = List({LanguageQText("CDConfig.COMBO_PARIDAD.NO."), LanguageQText("CDConfig.COMBO_PARIDAD.PAR."),
                    LanguageQText("CDConfig.COMBO_PARIDAD.IMPAR.")},
                   values_.ParityIndex, "1009", page);
    byteSize_ = List({"7", "8"}, values_.ByteSizeIndex, "1010", page);
    stopBits_ = List({"1", "2"}, values_.StopBitIndex, "1011", page);
    QStringList ports;
    for (int n = 1; n <= 10; ++n) ports << QString("COM %1").arg(n);
    port_ = List(ports, values_.PortIndex, "1012", page);
    auto* form = new QFormLayout(page);
    form->addRow(Label("CDConfig.STATIC_NUMP.", "1021", page), peripheral_);
    form->addRow(Label("CDConfig.STATIC_BAUD.", "1022", page), baud_);
    form->addRow(Label("CDConfig.STATIC_PARIDAD.", "1023", page), parity_);
    form->addRow(Label("CDConfig.STATIC_LONB.", "1024", page), byteSize_);
    form->addRow(Label("CDConfig.STATIC_STOPB.", "1025", page), stopBits_);
    form->addRow(Label("CDConfig.STATIC_PORT.", "1026", page), port_);
    return page;
}

QWidget* CDConfig::ModemPage() {
    auto* page = new QWidget;
    page->setObjectName("Modem");
    modem_ = new QCheckBox(LanguageQText("CDConfig.CHEKCK_MODEM."), page);
    modem_->setObjectName("1030");
    modemBox_ = new QGroupBox(LanguageQText("CDConfig.PARAM_MODEM."), page);
    modemBox_->setObjectName("1031");
    const QString dial = platform::ToQt(values_.DialString).toUpper();
    // The first four characters are the dial command and are left out of the field: "ATDT555"
    // shows "555". accept puts them back from the radio buttons.
    number_ = Edit(dial.mid(4), "1032", modemBox_);
    tone_ = new QRadioButton(LanguageQText("CDConfig.RADIO_TONOS."), modemBox_);
    tone_->setObjectName("1033");
    pulse_ = new QRadioButton(LanguageQText("CDConfig.RADIO_PULSOS."), modemBox_);
    pulse_->setObjectName("1034");
    // The fourth character tells the two commands apart, "ATDP" for pulse and "ATDT" for tone. A
    // string shorter than four characters, such as the empty one stored without a modem, counts as
    // tone.
    const bool pulse = dial.size() >= 4 && dial[3] == QLatin1Char('P');
    pulse_->setChecked(pulse);
    tone_->setChecked(!pulse);
    init_ = Edit(platform::ToQt(values_.ModemInit), "1036", modemBox_);
    pin_ = new QCheckBox(LanguageQText("CDConfig.CHECK_PIN."), modemBox_);
    pin_->setObjectName("1038");
    pin_->setChecked(values_.PinRequired);
    auto* numberLabel = Label("CDConfig.STATIC_NUMTEL.", "1035", modemBox_);
    auto* initLabel = Label("CDConfig.STATIC.INI.MODEM.", "1037", modemBox_);
    auto* grid = new QGridLayout(modemBox_);
    grid->addWidget(numberLabel, 0, 0);
    grid->addWidget(number_, 0, 1, 1, 2);
    grid->addWidget(tone_, 1, 1);
    grid->addWidget(pulse_, 1, 2);
    grid->addWidget(initLabel, 2, 0);
    grid->addWidget(init_, 2, 1, 1, 2);
    grid->addWidget(pin_, 3, 1, 1, 2);
    // Must be filled before OnModemToggled runs below, which enables or disables just what this
    // list holds.
    modemControls_ = {modemBox_, numberLabel, initLabel, number_, init_, tone_, pulse_, pin_};
    modem_->setChecked(values_.UseModem);
    // Called by hand because the signal is connected only afterwards, and setChecked would send
    // none anyway when the box keeps its state.
    OnModemToggled(values_.UseModem);
    connect(modem_, &QCheckBox::toggled, this, &CDConfig::OnModemToggled);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(modem_);
    layout->addWidget(modemBox_);
    layout->addStretch(1);
    return page;
}

QWidget* CDConfig::RetriesPage() {
    auto* page = new QWidget;
    page->setObjectName("Retries");
    auto* link = new QGroupBox(LanguageQText("CDConfig.STATIC_RS."), page);
    link->setObjectName("1045");
    retries_ = Edit({}, "1051", link);
    replySeconds_ = Edit({}, "1042", link);
    auto* linkGrid = new QGridLayout(link);
    linkGrid->addWidget(Label("CDConfig.STATIC_REPE.", "1044", link), 0, 0);
    linkGrid->addWidget(retries_, 0, 1);
    linkGrid->addWidget(Label("CDConfig.STATIC_TIME.", "1046", link), 1, 0);
    linkGrid->addWidget(replySeconds_, 1, 1);
    linkGrid->addWidget(Label("CDConfig.STATIC_SEG.", "1047", link), 1, 2);
    auto* call = new QGroupBox(LanguageQText("CDConfig.STATIC_TEL."), page);
    call->setObjectName("1048");
    callSeconds_ = Edit({}, "1043", call);
    auto* callGrid = new QGridLayout(call);
    callGrid->addWidget(Label("CDConfig.STATIC_TIME_TEL.", "1049", call), 0, 0);
    callGrid->addWidget(callSeconds_, 0, 1);
    callGrid->addWidget(Label("CDConfig.STATIC_SEG.", "1050", call), 0, 2);
    auto* defaults = new QPushButton(LanguageQText("CDConfig.BUTTON_DEF."), page);
    defaults->setObjectName("1041");
    // Tied to the three fields here, before Show fills them and before InvalidPage can ask for a
    // check.
    retryEdits_.emplace(retries_, replySeconds_, callSeconds_);
    connect(defaults, &QPushButton::clicked, this, [this] {
        // Fills the fields only. The defaults reach values_ through accept like typed entries, so
        // Cancel still drops them.
        retryEdits_->Show({defaults_.LinkRetries, defaults_.ReplyTimeoutMs, defaults_.CallTimeoutMs});
    });
    retryEdits_->Show({values_.LoadRetries, values_.LoadReplyTimeoutMs, values_.LoadCallTimeoutMs});
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(link);
    layout->addWidget(call);
    layout->addWidget(defaults, 0, Qt::AlignLeft);
    layout->addStretch(1);
    return page;
}

void CDConfig::OnModemToggled(bool on) {
    for (QWidget* control : modemControls_) control->setEnabled(on);
}

std::optional<QString> CDConfig::CheckPeripheral(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed == "--") return trimmed;
    // Nine digits at most keep toInt within an int: 999999999 fits, whereas ten digits might not.
    // Leading zeros count towards the nine.
    if (trimmed.isEmpty() || trimmed.size() > 9) return std::nullopt;
    // Compared with the plain digits rather than by isDigit, which would also take digits of other
    // scripts. Signs are refused too, so "-1" and "+5" give nothing.
    for (const QChar c : trimmed) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    }
    const int value = trimmed.toInt();
    if (value > 99) return std::nullopt;
    // Going through the number drops leading zeros: "007" comes back as "7".
    return QString::number(value);
}

void CDConfig::OnPeripheralLeft() {
    if (const auto checked = CheckPeripheral(peripheral_->text())) {
        peripheral_->setText(*checked);
        return;
    }
    // The message box takes the focus from the field, which can send editingFinished again.
    // Without this test the same message could open on top of itself.
    if (checking_) return;
    checking_ = true;
    platform::ShowMessage(tools::LookupText("CDConfig.Error.NumPerif."));
    FocusEntry(peripheral_, 0);
    checking_ = false;
}

void CDConfig::FocusEntry(QLineEdit* edit, int page) {
    // The page is brought up first, since a field on a hidden page cannot take the keyboard focus.
    tabs_->setCurrentIndex(page);
    edit->setFocus();
    edit->selectAll();
}

// Checks all pages whatever tab is showing, the serial page first. The modem page has no check, so
// the result is 0, 2 or -1. These numbers follow the order of the addTab calls in the constructor
// and must change with it.
int CDConfig::InvalidPage() {
    if (!CheckPeripheral(peripheral_->text())) {
        platform::ShowMessage(tools::LookupText("CDConfig.Error.NumPerif."), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        FocusEntry(peripheral_, 0);
        return 0;
    }
    const auto checked = retryEdits_->Check("CDConfig");
    // Check gives back either the field it refused or the three values. The values are kept only
    // in the second case, so retryValues_ is current only after a result of -1.
    if (auto* const* refused = std::get_if<QLineEdit*>(&checked)) {
        FocusEntry(*refused, 2);
        return 2;
    }
    retryValues_ = std::get<tools::RetryValues>(checked);
    return -1;
}

// Runs when the tab has already changed, so an invalid entry is answered by switching back. That
// switch sends the signal again, and checking_ makes the nested call return at once.
void CDConfig::OnTabChanged(int index) {
    if (checking_) return;
    checking_ = true;
    const int invalid = InvalidPage();
    if (invalid >= 0 && invalid != index) tabs_->setCurrentIndex(invalid);
    shownTab_ = invalid >= 0 ? invalid : index;
    checking_ = false;
}

void CDConfig::accept() {
    // Held during the check so that a page change made by FocusEntry, or the field losing focus to
    // the message, starts no second check.
    checking_ = true;
    const int invalid = InvalidPage();
    checking_ = false;
    if (invalid >= 0) return;
    // Holds a value here, because InvalidPage has just accepted the same text.
    const QString peripheral = *CheckPeripheral(peripheral_->text());
    values_.PeripheralNumber = peripheral == "--" ? kNoPeripheral : static_cast<std::uint8_t>(peripheral.toInt());
    values_.BaudIndex = static_cast<std::uint8_t>(baud_->currentIndex());
    values_.ParityIndex = static_cast<std::uint8_t>(parity_->currentIndex());
    values_.ByteSizeIndex = static_cast<std::uint8_t>(byteSize_->currentIndex());
    values_.StopBitIndex = static_cast<std::uint8_t>(stopBits_->currentIndex());
    values_.PortIndex = static_cast<std::uint8_t>(port_->currentIndex());
    values_.UseModem = modem_->isChecked();
    values_.OwnModemCall = values_.UseModem;
    // Built from the radio buttons and the number: tone with "555" gives "ATDT555". Without the
    // modem the string is stored empty, so the number is not kept.
    values_.DialString =
        values_.UseModem ? std::string(tone_->isChecked() ? "ATDT" : "ATDP") + platform::FromQt(number_->text()) : "";
    values_.ModemInit = platform::FromQt(init_->text());
    values_.PinRequired = pin_->isChecked();
    // These come from the InvalidPage call above, already converted to counts and milliseconds.
    values_.LoadRetries = static_cast<std::int32_t>(retryValues_.retries);
    values_.LoadReplyTimeoutMs = static_cast<std::int32_t>(retryValues_.replyTimeoutMs);
    values_.LoadCallTimeoutMs = static_cast<std::int32_t>(retryValues_.callTimeoutMs);
    QDialog::accept();
}

}  // namespace tavo::loader
