/*
 * Edits the serial port and modem settings and applies them to the link. Form_Load fills the
 * controls from the store and the engine's port and must run before the dialog is used. User
 * choices then go through Choose, which marks them as not yet applied, and ActualizaControles
 * works out from that mark and the modem flags what is enabled. AplicaParametros applies the
 * choice, dials if asked and starts polling. The window can be closed while a modem call is still
 * running, so closeEvent puts its deletion off while modemDialogues_ is above zero.
 */
#include "workstation/core/widgets/parametros_comm.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "platform/ascii_case.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/twips.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/language_file.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/modem_flags.h"
#include "workstation/core/serial_control.h"
#include "workstation/core/widgets/frm_av_comm.h"

namespace tavo::core {
namespace {

using platform::FromQt;
using platform::ToQt;

int Px(long twips) { return platform::TwipsToPixels(twips); }

// Typing this word on the dialog opens it to its full height, modem settings included.
constexpr const char* kModemWord = "MODEM";
// At 15 twips to the pixel this is 363 pixels, just past the modem frame, which ends at 270 + 90 =
// 360.
constexpr long kModemHeightTwips = 5445;
// The buttons end at 212 + 28 = 240 and the modem check box starts at 250, so this height leaves
// the modem settings below the window's edge.
constexpr int kShortHeight = 248;
constexpr int kWidth = 460;

// These are suggestions only: the box is editable and takes a speed that is not listed.
const char* const kSpeeds[] = {"1200", "2400", "4800", "9600", "14400", "19200", "28800", "38400", "56000", "57600", "115200"};
// The text is the caption used until a language replaces it; the letter is what the settings use.
struct ParityEntry {
    const char* text;
    char letter;
};
// The order is relied on elsewhere: LblParidad and the entries of cboParity follow it, and
// LoadPropertySettings selects them by position.
const ParityEntry kParities[] = {{"Even", 'E'}, {"Odd", 'O'}, {"None", 'N'}};

}  // namespace

// The context's engine, store, modem and services are used without a test and must be set; its
// callbacks to dial, hang up, cancel a call or ask for the PIN may be left empty.
ParametrosComm::ParametrosComm(Context context, QWidget* parent) : QDialog(parent), context_(std::move(context)) {
    setObjectName("ParametrosComm");
    setWindowTitle("Propiedades de CommPort");
    setModal(false);
    BuildControls();
    resize(kWidth, kShortHeight);
}

void ParametrosComm::BuildControls() {
    fraSettings = new QGroupBox(this);
    fraSettings->setObjectName("fraSettings");
    fraSettings->setFlat(true);
    fraSettings->setGeometry(0, 0, kWidth, 372);
    QWidget* f = fraSettings;

    LblPort = new QLabel("Puerto:", f);
    LblPort->setObjectName("LblPort");
    LblPort->setGeometry(12, 14, 60, 20);
    cboPort = new QComboBox(f);
    cboPort->setObjectName("cboPort");
    cboPort->setGeometry(76, 10, 96, 24);

    Frame1 = new QGroupBox(QString::fromUtf8("Velocidad máxima"), f);
    Frame1->setObjectName("Frame1");
    Frame1->setGeometry(10, 40, 164, 56);
    cboSpeed = new QComboBox(Frame1);
    cboSpeed->setObjectName("cboSpeed");
    cboSpeed->setEditable(true);
    cboSpeed->setGeometry(10, 22, 144, 24);

    fraConnection = new QGroupBox(QString::fromUtf8("Preferencias de la conexión"), f);
    fraConnection->setObjectName("fraConnection");
    fraConnection->setGeometry(184, 6, 266, 116);
    // Label and box are taken as references to pointers, so the lambda fills in the dialog's own
    // members. The label sits 3 pixels lower to line up with the text in the box.
    auto comboRow = [this](QLabel*& label, const char* labelName, const char* caption, QComboBox*& box,
                           const char* boxName, int top) {
        label = new QLabel(QString::fromUtf8(caption), fraConnection);
        label->setObjectName(labelName);
        label->setGeometry(10, top + 3, 136, 20);
        box = new QComboBox(fraConnection);
        box->setObjectName(boxName);
        box->setGeometry(150, top, 106, 24);
    };
    comboRow(Label3, "Label3", "Bits de datos:", cboDataBits, "cboDataBits", 22);
    comboRow(Label4, "Label4", "Paridad:", cboParity, "cboParity", 52);
    comboRow(Label5, "Label5", "Bits de parada:", cboStopBits, "cboStopBits", 82);
    for (int i = 0; i < 3; ++i) {
        // These labels are never meant to be seen: they give the language a place for the
        // translated parity names, which LoadPropertySettings copies into the combo box.
        LblParidad[i] = new QLabel(kParities[i].text, fraConnection);
        LblParidad[i]->setObjectName(QString::fromStdString(ControlArrayName("LblParidad", i)));
        LblParidad[i]->hide();
    }

    Frame5 = new QGroupBox(QString::fromUtf8("Control de &flujo"), f);
    Frame5->setObjectName("Frame5");
    Frame5->setGeometry(10, 102, 164, 102);
    const char* flows[] = {"Ninguno", "Xon/Xoff", "RTS", "Xon/RTS"};
    auto* flowGroup = new QButtonGroup(this);
    for (int i = 0; i < 4; ++i) {
        optFlow[i] = new QRadioButton(flows[i], Frame5);
        optFlow[i]->setObjectName(QString("optFlow(%1)").arg(i));
        optFlow[i]->setGeometry(12, 20 + 20 * i, 140, 20);
        flowGroup->addButton(optFlow[i], i);
        // The signal comes from user clicks only, so ticking a button while loading does not pass
        // through Choose.
        connect(optFlow[i], &QRadioButton::clicked, this, [this, i] {
            flowChoice_ = i;
            Choose();
        });
    }
    Frame7 = new QGroupBox(QString::fromUtf8("&Eco"), f);
    Frame7->setObjectName("Frame7");
    Frame7->setGeometry(184, 128, 266, 50);
    const char* echoes[] = {"Desactivado", "Activado"};
    auto* echoGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optEcho[i] = new QRadioButton(QString::fromUtf8(echoes[i]), Frame7);
        optEcho[i]->setObjectName(QString("optEcho(%1)").arg(i));
        optEcho[i]->setGeometry(12 + 124 * i, 22, 120, 20);
        echoGroup->addButton(optEcho[i], i);
        connect(optEcho[i], &QRadioButton::clicked, this, [this, i] {
            echoChoice_ = i == 1;
            Choose();
        });
    }
    optEcho[0]->setChecked(true);

    auto button = [f](const char* name, const char* caption, int x, int y, int w) {
        auto* b = new QPushButton(QString::fromUtf8(caption), f);
        b->setObjectName(name);
        b->setGeometry(x, y, w, 28);
        return b;
    };
    cmdOK = button("cmdOK", "Aceptar", 10, 212, 104);
    cmdCancel = button("cmdCancel", "Cancelar", 122, 212, 104);
    bAplicar = button("bAplicar", "Aplicar", 234, 212, 104);
    bAvanzado = button("bAvanzado", "Avanzado", 346, 212, 104);

    ChkModem = new QCheckBox(QString::fromUtf8("Módem"), f);
    ChkModem->setObjectName("ChkModem");
    ChkModem->setGeometry(12, 250, 200, 20);
    FramParametreosModem = new QGroupBox(QString::fromUtf8("Parámetros del Módem"), f);
    FramParametreosModem->setObjectName("FramParametreosModem");
    FramParametreosModem->setGeometry(10, 270, 440, 90);
    QWidget* m = FramParametreosModem;
    LblCadenaInicializacionModem = new QLabel(QString::fromUtf8("Cadena de inicialización para el Módem"), m);
    LblCadenaInicializacionModem->setObjectName("LblCadenaInicializacionModem");
    LblCadenaInicializacionModem->setGeometry(8, 18, 262, 20);
    TCadenaInicializacionModem = new QLineEdit(m);
    TCadenaInicializacionModem->setObjectName("TCadenaInicializacionModem");
    TCadenaInicializacionModem->setGeometry(272, 16, 160, 22);
    LblNumTelefono = new QLabel(QString::fromUtf8("Número de teléfono"), m);
    LblNumTelefono->setObjectName("LblNumTelefono");
    LblNumTelefono->setGeometry(8, 42, 262, 20);
    TNumTelefono = new QLineEdit(m);
    TNumTelefono->setObjectName("TNumTelefono");
    TNumTelefono->setGeometry(272, 40, 160, 22);
    const char* kinds[] = {"Tonos", "Pulsos"};
    auto* kindGroup = new QButtonGroup(this);
    for (int i = 0; i < 2; ++i) {
        optTipoLlamada[i] = new QRadioButton(kinds[i], m);
        optTipoLlamada[i]->setObjectName(QString("optTipoLlamada(%1)").arg(i));
        optTipoLlamada[i]->setGeometry(8 + 84 * i, 64, i == 0 ? 84 : 96, 20);
        kindGroup->addButton(optTipoLlamada[i], i);
        connect(optTipoLlamada[i], &QRadioButton::clicked, this, [this, i] {
            tipoLlamada_ = i;
            Choose();
        });
    }
    bLlamar = new QPushButton("Llamar", m);
    bLlamar->setObjectName("bLlamar");
    bLlamar->setGeometry(190, 62, 78, 24);
    bColgar = new QPushButton("Colgar", m);
    bColgar->setObjectName("bColgar");
    bColgar->setGeometry(272, 62, 82, 24);
    bPIN = new QPushButton("Enviar PIN", m);
    bPIN->setObjectName("bPIN");
    bPIN->setGeometry(358, 62, 78, 24);

    for (QComboBox* box : {cboPort, cboSpeed, cboDataBits, cboParity, cboStopBits}) {
        // This signal also comes when code fills or clears a box; Choose tells that apart by
        // loading_.
        connect(box, &QComboBox::currentIndexChanged, this, &ParametrosComm::Choose);
    }
    // Typing a speed that is not in the list changes the text but not the index, so the text is
    // watched as well.
    connect(cboSpeed, &QComboBox::editTextChanged, this, &ParametrosComm::Choose);
    connect(ChkModem, &QCheckBox::clicked, this, &ParametrosComm::ChkModem_Click);
    connect(bAplicar, &QPushButton::clicked, this, [this] { (void)AplicaParametros(false); });
    connect(bAvanzado, &QPushButton::clicked, this, &ParametrosComm::bAvanzado_Click);
    connect(bLlamar, &QPushButton::clicked, this, [this] {
        // Lives until the handler ends, so that closing the window during the call does not delete
        // the dialog while its members are still in use here.
        const ModemDialogue dialogue(*this);
        // Disabled before dialling so that a second click cannot start another call meanwhile;
        // ActualizaControles sets the button from the flags afterwards.
        bLlamar->setEnabled(false);
        if (context_.llamar) {
            (void)context_.llamar(FromQt(TCadenaInicializacionModem->text()), FromQt(TNumTelefono->text()), tipoLlamada_);
        }
        ActualizaControles();
    });
    connect(bColgar, &QPushButton::clicked, this, &ParametrosComm::bColgar_Click);
    connect(bPIN, &QPushButton::clicked, this, [this] {
        const ModemDialogue dialogue(*this);
        if (context_.pinQuery) context_.pinQuery();
    });
    connect(cmdOK, &QPushButton::clicked, this, &ParametrosComm::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &ParametrosComm::cmdCancel_Click);

    // The dialog sees every character typed on it before the focused control does.
    installEventFilter(this);
    // Covers the controls that exist at this point, so one created later would need its own
    // filter.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

void ParametrosComm::Form_Load() {
    // While this is set, the signals raised by filling the controls do not count as changes by the
    // user.
    loading_ = true;
    // The language comes before LoadPropertySettings, which builds the parity entries from the
    // translated labels.
    if (context_.applyLanguage) context_.applyLanguage(*this);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    fraSettings->raise();
    const platform::SettingsStore& store = *context_.store;
    const auto modemSelect = platform::LeadingDecimal(store.GetString(kLinkSection, "ModemSelect", "0"));
    // A missing entry reads as "0". That, like a text that yields no number, leaves the modem box
    // unticked.
    ChkModem->setChecked(modemSelect && *modemSelect != 0);
    TCadenaInicializacionModem->setText(ToQt(store.GetString(kLinkSection, "IniModem", "")));
    // One stored command yields both the number and the kind of dialling. The kind has to be set
    // before LoadPropertySettings, which ticks its button.
    const DialNumber dial = ReadDialCommand(store.GetString(kLinkSection, "NumeroAMarcar", ""));
    TNumTelefono->setText(ToQt(dial.number));
    tipoLlamada_ = dial.tipoLlamada;
    LoadPropertySettings();
    loading_ = false;
    // Cleared before the controls are updated, so the dialog opens with Apply disabled.
    changed_ = false;
    ActualizaControles();
}

void ParametrosComm::LoadPropertySettings() {
    // The values shown below come from the port object in use, not from the settings store.
    SerialControl& comm = context_.engine->Comm();
    cboPort->clear();
    // Ports beyond the first four exist on this system (a USB adapter named
    // in the settings); the one in use is offered too.
    for (int n = 1; n <= 4; ++n) cboPort->addItem(QString("Com%1").arg(n), n);
    // The number travels as the item's data: port 7 becomes "Com7" with 7 behind it. The selection
    // below and AplicaParametros use the data, not the caption.
    if (comm.CommPort() > 4) cboPort->addItem(QString("Com%1").arg(comm.CommPort()), static_cast<int>(comm.CommPort()));
    cboSpeed->clear();
    for (const char* s : kSpeeds) cboSpeed->addItem(s);
    cboDataBits->clear();
    cboDataBits->addItems({"7", "8"});
    cboParity->clear();
    // The entries speak the user's language; the letter sent to the line
    // stays the one the entry stands for, whatever its translated text.
    for (int i = 0; i < 3; ++i) cboParity->addItem(LblParidad[i]->text(), QString(QChar(kParities[i].letter)));
    cboStopBits->clear();
    cboStopBits->addItems({"1", "2"});

    const SettingsTextFields fields = SplitSettingsText(comm.Settings());
    // Set after the list is filled, because adding the first entry selects it. A speed outside the
    // list is kept as typed text.
    cboSpeed->setEditText(ToQt(fields.speed));
    switch (platform::AsciiUpper(fields.parity)) {
        case 'E': cboParity->setCurrentIndex(0); break;
        case 'O': cboParity->setCurrentIndex(1); break;
        // M and S have no entry of their own and share the third one, so the choice read back from
        // the box is then N.
        case 'N': case 'M': case 'S': cboParity->setCurrentIndex(2); break;
        default: cboParity->setCurrentIndex(-1); break;
    }
    // findText gives -1 for a value that is not offered, such as 6 data bits, and the box is then
    // left without a selection.
    cboDataBits->setCurrentIndex(cboDataBits->findText(ToQt(fields.dataBits)));
    cboStopBits->setCurrentIndex(cboStopBits->findText(ToQt(fields.stopBits)));
    cboPort->setCurrentIndex(cboPort->findData(static_cast<int>(comm.CommPort())));
    // Anything outside 0 to 3 becomes 0, since the value is used as an index into optFlow on the
    // next line.
    flowChoice_ = comm.Handshaking() >= 0 && comm.Handshaking() <= 3 ? comm.Handshaking() : 0;
    optFlow[flowChoice_]->setChecked(true);
    // Only 0 selects tones; any other value selects pulses.
    optTipoLlamada[tipoLlamada_ == 0 ? 0 : 1]->setChecked(true);
}

void ParametrosComm::Choose() {
    // The mark stays until the choice is applied or the form is loaded again; setting a control
    // back to its old value does not remove it.
    if (!loading_) changed_ = true;
    ActualizaControles();
}

// Does not go through Choose, so ticking the box brings up the modem controls without marking a
// change to be applied.
void ParametrosComm::ChkModem_Click() { ActualizaControles(); }

void ParametrosComm::ActualizaControles() {
    const ModemFlags& modem = *context_.modem;
    const bool lineUp = modem.ModemLineUp;
    if (!ChkModem->isChecked() && lineUp) {
        platform::ShowMessage(MessageLabels::Shared().Text("LblModemConectado"), {}, platform::MsgButtons::Ok);
        // The modem cannot be deselected while its line is up, so the tick is put back. The nested
        // call then finds the box ticked and goes past this branch, so it nests once only.
        ChkModem->setChecked(true);
        ActualizaControles();
        return;
    }
    const bool modemChosen = ChkModem->isChecked();
    // Applying would set up the port, and with a modem chosen dial, under
    // the dialogue with the modem that holds it.
    const bool conversation = modem.ModemConversationRunning();
    bAplicar->setEnabled(changed_ && !conversation);
    // Unlike Apply, OK needs no pending change: with the settings as they are it can still dial
    // and start polling.
    cmdOK->setEnabled(!conversation);
    // The port settings are locked while the modem line is up. Disabling a group box disables the
    // radio buttons and fields inside it too.
    for (QWidget* w : std::initializer_list<QWidget*>{bAvanzado, cboPort, LblPort, Frame1, cboSpeed, fraConnection,
                                                      Label3, cboDataBits, Label4, cboParity, Label5, cboStopBits,
                                                      Frame5, ChkModem}) {
        w->setEnabled(!lineUp);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{LblCadenaInicializacionModem, LblNumTelefono,
                                                      TCadenaInicializacionModem, TNumTelefono, optTipoLlamada[0],
                                                      optTipoLlamada[1]}) {
        w->setEnabled(!lineUp && modemChosen);
    }
    // While a call is being dialled the hang-up button gives it up.
    bColgar->setEnabled(!changed_ && modemChosen && (modem.ModemDialling || !conversation));
    // A pending change blocks dialling and the PIN, so the modem is not addressed while the port
    // differs from what the dialog shows.
    bLlamar->setEnabled(!changed_ && !lineUp && modemChosen && !conversation);
    bPIN->setEnabled(!changed_ && !lineUp && modemChosen && !conversation);
    // Reads the state back from the button, so this has to come after the line that sets it.
    context_.services->EnableHangUpButton(bColgar->isEnabled());
}

// Applies the choice, dials when asked to, then starts polling; a step that fails ends the method
// before the later ones. The result tells cmdOK_Click whether the window may close.
bool ParametrosComm::AplicaParametros(bool dial) {
    if (context_.modem->ModemConversationRunning()) return false;
    const ModemDialogue dialogue(*this);
    // Cleared before the work starts, so that Apply is already disabled while the steps below run.
    changed_ = false;
    ActualizaControles();
    LinkEngine& engine = *context_.engine;
    SerialControl& comm = engine.Comm();
    LinkChoice choice;
    // With no port selected the data is empty and toInt gives 0; parity, data bits and stop bits
    // without a selection become empty texts in the same way.
    choice.port = static_cast<short>(cboPort->currentData().toInt());
    choice.speed = FromQt(cboSpeed->currentText());
    choice.parityEntry = FromQt(cboParity->currentData().toString());
    choice.dataBits = FromQt(cboDataBits->currentText());
    choice.stopBits = FromQt(cboStopBits->currentText());
    choice.flow = flowChoice_;
    choice.modem = ChkModem->isChecked();
    choice.iniModem = FromQt(TCadenaInicializacionModem->text());
    choice.phoneNumber = FromQt(TNumTelefono->text());
    choice.tipoLlamada = tipoLlamada_;
    const platform::Result applied = ApplyLinkChoice(comm, *context_.store, choice);
    if (!applied) {
        platform::ShowMessage(FailureText(applied, MessageLabels::Shared()), {}, platform::MsgButtons::Ok,
                              platform::MsgIcon::Exclamation);
        // The port is asked for its state, because the failed attempt may have left it open or
        // closed.
        context_.services->VisualizaConexion(comm.PortOpen());
        return false;
    }
    if (choice.modem && dial && context_.llamar) {
        // A call that fails ends the method before polling starts, with no message from here. OK
        // passes true for dial and Apply false, so Apply never dials.
        if (!context_.llamar(choice.iniModem, choice.phoneNumber, choice.tipoLlamada)) return false;
    }
    if (engine.StartPollingAfterSettings()) {
        // The port may be open already, for instance after a call, so it is opened only when it is
        // closed.
        if (!comm.PortOpen()) {
            const platform::Result opened = comm.SetPortOpen(true);
            if (!opened) {
                platform::ShowMessage(FailureText(opened, MessageLabels::Shared()), {},
                                      platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
                context_.services->VisualizaConexion(false);
                return false;
            }
        }
        context_.services->VisualizaConexion(true);
        context_.services->VisualizaMenusConexion();
        // Comes last, when the port is known to be open and the services have been told of it.
        engine.ProximTelegrama();
    } else {
        // No polling to start is not a failure: the port's state is shown and the result is still
        // true.
        context_.services->VisualizaConexion(comm.PortOpen());
    }
    return true;
}

void ParametrosComm::bColgar_Click() {
    const ModemDialogue dialogue(*this);
    ModemFlags& modem = *context_.modem;
    if (modem.ModemDialling) {
        // The flag is set before the callback, so that code run by cancelCall already finds it.
        // The method then returns, as there is no established call to hang up yet.
        modem.ModemCallCancelled = true;
        if (context_.cancelCall) context_.cancelCall();
        return;
    }
    if (context_.colgar) (void)context_.colgar(true);
}

void ParametrosComm::bAvanzado_Click() {
    // Lives on the stack for the length of exec. Its result is not needed, since that dialog
    // passes its values on itself.
    FrmAvComm advanced(*context_.engine, *context_.store, this);
    advanced.Form_Load(context_.applyLanguage);
    advanced.exec();
}

void ParametrosComm::cmdOK_Click() {
    // With the line up the port settings are locked, so OK only closes the window and does not
    // dial a second time.
    if (context_.modem->ModemLineUp) {
        Unload();
        return;
    }
    // The window stays open after a failure, so the user can correct the choice and try again.
    if (AplicaParametros(true)) Unload();
}

void ParametrosComm::cmdCancel_Click() {
    // closeEvent sets the same flag but does not call cancelCall, so it is called here before the
    // window closes.
    if (context_.modem->ModemDialling) {
        context_.modem->ModemCallCancelled = true;
        if (context_.cancelCall) context_.cancelCall();
    }
    Unload();
}

void ParametrosComm::Unload() {
    // Goes through closeEvent, so the buttons and the window's own close box follow the same rules
    // for a running call and for deletion.
    close();
}

void ParametrosComm::closeEvent(QCloseEvent* event) {
    // Closing the window while a call is being set up gives the call up too.
    if (context_.modem->ModemDialling) context_.modem->ModemCallCancelled = true;
    if (QWidget* owner = parentWidget()) owner->activateWindow();
    // The base class may still turn the close down, so it runs before the test of isAccepted
    // below.
    QDialog::closeEvent(event);
    // Its own button is still waiting for the modem further down: it goes
    // once that has returned.
    if (event->isAccepted() && modemDialogues_ > 0 && testAttribute(Qt::WA_DeleteOnClose)) {
        // Qt looks at this attribute after closeEvent has returned, so clearing it here keeps the
        // object alive. unloadWhenIdle_ records that the deletion is still owed.
        setAttribute(Qt::WA_DeleteOnClose, false);
        unloadWhenIdle_ = true;
    }
}

void ParametrosComm::showEvent(QShowEvent* event) {
    // Opened again before the dialogue it was closed in has ended: it stays.
    if (unloadWhenIdle_) {
        unloadWhenIdle_ = false;
        // With the attribute back, the next close deletes the window as usual, or puts it off
        // again if a dialogue is still running.
        setAttribute(Qt::WA_DeleteOnClose, true);
    }
    QDialog::showEvent(event);
}

bool ParametrosComm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        // A key a control leaves unused comes to its parent again: seen once.
        const auto* key = static_cast<QKeyEvent*>(event);
        // The event's address alone would not do, because a later event can be given the same one;
        // the time, key and text tell them apart.
        const SeenKey seen{event, key->timestamp(), key->key(), key->text()};
        if (!(seen == lastKey_)) {
            lastKey_ = seen;
            // Keys without text, such as Shift or the arrows, leave the typed word as it is. Esc
            // is told by its key code and passed as a flag.
            if (!key->text().isEmpty() || key->key() == Qt::Key_Escape) KeyTyped(key->text(), key->key() == Qt::Key_Escape);
        }
    }
    // The filter only listens: the key still reaches the focused control, so typing in a field
    // works as usual.
    return QDialog::eventFilter(watched, event);
}

void ParametrosComm::keyPressEvent(QKeyEvent* event) {
    // Esc only starts the typed word afresh; it does not close the dialog.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void ParametrosComm::KeyTyped(const QString& text, bool escape) {
    if (escape) {
        keyBuffer_.clear();
        return;
    }
    keyBuffer_ += FromQt(text);
    // The whole buffer must match, in upper or lower case. "modem" typed on an empty buffer opens
    // the dialog at its fifth letter; with an "x" before it the buffer reads "xmodem" and nothing
    // happens until Esc empties it.
    if (platform::AsciiUpper(keyBuffer_) == kModemWord) resize(width(), Px(kModemHeightTwips));
}

}  // namespace tavo::core
