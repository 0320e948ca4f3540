#pragma once
// "Propiedades de CommPort": the link settings dialog. Shows the serial
// control's settings and the stored modem settings, applies a new choice to
// the running link and stores it, opens the advanced settings and offers
// dialling, hang-up and the SIM PIN query. Modeless: polling goes on while
// it is open.
#include <QDialog>
#include <QString>
#include <functional>
#include <string>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavo::platform {
class SettingsStore;
}

namespace tavo::core {

class LinkEngine;
class MainWindowServices;
struct ModemFlags;
class SerialControl;

class ParametrosComm : public QDialog {
    Q_OBJECT
public:
    struct Context {
        LinkEngine* engine = nullptr;
        platform::SettingsStore* store = nullptr;
        MainWindowServices* services = nullptr;
        ModemFlags* modem = nullptr;
        // The modem dialogue: dialling with the dialog's number, initialisation
        // string and dialling type (true: connected), hang-up (true: the modem
        // answered; the flag shows its message) and the SIM PIN query. Unset:
        // those buttons do nothing.
        std::function<bool(const std::string& iniModem, const std::string& phone, int tipoLlamada)> llamar;
        std::function<bool(bool showMessage)> colgar;
        std::function<void()> pinQuery;
        std::function<void()> cancelCall;  // gives up a call being dialled
        std::function<void(QObject&)> applyLanguage;
    };

    explicit ParametrosComm(Context context, QWidget* parent = nullptr);

    // Load: language, centring, the stored modem settings, the control's
    // settings, the choices unchanged.
    void Form_Load();
    void LoadPropertySettings();
    void ActualizaControles();
    // Applies, stores and, with dial, dials; true when everything succeeded.
    bool AplicaParametros(bool dial);
    void bColgar_Click();
    bool Changed() const { return changed_; }
    int FlowChoice() const { return flowChoice_; }

    QGroupBox* fraSettings = nullptr;
    QLabel* LblPort = nullptr;
    QComboBox* cboPort = nullptr;
    QGroupBox* Frame1 = nullptr;
    QComboBox* cboSpeed = nullptr;
    QGroupBox* fraConnection = nullptr;
    QLabel* Label3 = nullptr;
    QComboBox* cboDataBits = nullptr;
    QLabel* Label4 = nullptr;
    QComboBox* cboParity = nullptr;
    // Hidden: the parity entries' texts, which the language file translates.
    QLabel* LblParidad[3] = {};
    QLabel* Label5 = nullptr;
    QComboBox* cboStopBits = nullptr;
    QGroupBox* Frame5 = nullptr;
    QRadioButton* optFlow[4] = {};
    QGroupBox* Frame7 = nullptr;
    QRadioButton* optEcho[2] = {};
    QCheckBox* ChkModem = nullptr;
    QGroupBox* FramParametreosModem = nullptr;
    QLabel* LblCadenaInicializacionModem = nullptr;
    QLineEdit* TCadenaInicializacionModem = nullptr;
    QLabel* LblNumTelefono = nullptr;
    QLineEdit* TNumTelefono = nullptr;
    QRadioButton* optTipoLlamada[2] = {};
    QPushButton* bLlamar = nullptr;
    QPushButton* bColgar = nullptr;
    QPushButton* bPIN = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* bAplicar = nullptr;
    QPushButton* bAvanzado = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildControls();
    void Choose();  // a choice changed: Changed and the enabled states
    void ChkModem_Click();
    void bAvanzado_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void KeyTyped(const QString& text, bool escape);
    void Unload();

    // A dialogue with the modem started by one of this dialog's buttons
    // waits with the window events flowing, so the dialog can be closed
    // inside its own button. It goes out of sight then, as always, but is
    // let go only once the last such dialogue has returned to its button.
    struct ModemDialogue {
        explicit ModemDialogue(ParametrosComm& d) : dialog(d) { ++dialog.modemDialogues_; }
        ~ModemDialogue() {
            if (--dialog.modemDialogues_ > 0 || !dialog.unloadWhenIdle_) return;
            dialog.unloadWhenIdle_ = false;
            dialog.deleteLater();
        }
        ModemDialogue(const ModemDialogue&) = delete;
        ModemDialogue& operator=(const ModemDialogue&) = delete;
        ParametrosComm& dialog;
    };
    int modemDialogues_ = 0;
    bool unloadWhenIdle_ = false;  // closed inside a dialogue; goes when the last has returned

    Context context_;
    int flowChoice_ = 0;
    bool echoChoice_ = false;
    int tipoLlamada_ = 0;
    bool changed_ = false;
    bool loading_ = false;
    std::string keyBuffer_;
    struct SeenKey {
        const void* event = nullptr;
        unsigned long long timestamp = 0;
        int key = 0;
        QString text;
        bool operator==(const SeenKey&) const = default;
    };
    SeenKey lastKey_;
};

}  // namespace tavo::core
