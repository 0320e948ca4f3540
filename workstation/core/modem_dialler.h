#pragma once
// The modem dialogue of the link: dialling the controllers' modem, hanging
// up, asking the SIM whether it wants its PIN and sending it. It talks to the
// modem over the link's own serial control; the link engine's receive event
// reads the modem's answers into the modem flags. Every wait runs the event
// loop until an answer, the time-out or the user's cancel ends it, so the
// windows stay alive meanwhile; nothing waits in a loop of its own.
//
// The PIN goes to the modem and nowhere else: it is checked (digits only, 4
// to 8 of them) before it is put into a command, never traced, logged,
// recorded or stored, and the receive buffer is emptied after every wait so
// that the modem's echo of it reaches nothing.
#include <QObject>
#include <functional>
#include <string>

#include "platform/settings_store.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/modem_flags.h"

namespace tavo::core {

class LinkEngine;
class MainWindowServices;

// The fixed pauses and reply time-outs of the dialogue, in milliseconds.
struct ModemTimings {
    int guardBeforeEscape = 1500;  // no command follows "+++" sooner, nor precedes it
    int escapeReply = 2000;
    int guardAfterEscape = 500;
    int hangUpReply = 5000;
    int initPause = 1000;
    int pinQueryReply = 500;
    int pinReply = 30000;
    int dtrDrop = 500;  // DTR held low when the modem ignores ATH
    int callSecond = 1000;  // one second of the call time-out
};

class ModemDialler : public QObject {
    Q_OBJECT
public:
    // What the windows around the dialogue do for it.
    struct Windows {
        std::function<void(bool)> showDiallingWindow;  // the dialling window visible and animated, or hidden
        std::function<void()> showPinWindow;           // the PIN window, modal; it calls EnviarPIN
        std::function<void()> actualizaControles;      // the link settings dialog's enabled states
        std::function<void()> focusSettings;           // the focus back to the link settings dialog
    };

    ModemDialler(LinkEngine& engine, MainWindowServices& services, ModemFlags& flags, platform::SettingsStore& store,
                 const MessageLabels& labels = MessageLabels::Shared(), ModemTimings timings = {},
                 QObject* parent = nullptr);

    void SetWindows(Windows windows) { windows_ = std::move(windows); }

    // Each of the four below, asked for while another dialogue with the
    // modem runs, does nothing (and gives false).
    //
    // Dials with the dialog's initialisation string, telephone number and
    // dialling type (0 tone, 1 pulse); true when the call is connected and
    // polling has started.
    bool Llamar(const std::string& iniModem, const std::string& phoneNumber, int tipoLlamada);
    // Hangs up; true when the modem answered. The flag shows the ending message.
    bool Colgar(bool showMessage);
    // Asks the SIM for its state and, when it waits for its PIN, opens the PIN window.
    void PinQuery();
    // Sends the PIN, when it is 4 to 8 digits.
    void EnviarPIN(const std::string& pin);
    // The user gives the call up (dialling window, link settings dialog).
    void CancelCall();

    static bool IsAcceptablePin(const std::string& pin);

private:
    enum class WaitEnd { Reply, TimedOut, Cancelled };
    // Runs the event loop for at most ms, until a modem answer (when one is
    // awaited) or a cancel (when allowed) ends it.
    WaitEnd Wait(int ms, bool forReply, bool cancellable);
    bool OpenPortForModem();
    void Send(const std::string& command);  // with CR LF, except "+++"
    void EmptyBuffers();
    // "+++" with its guard times, then "ATH"; false when the modem did not answer ATH.
    enum class HangUpEnd { Answered, NoAnswer, Cancelled };
    HangUpEnd EscapeAndHangUp(bool cancellable);
    bool Ask(const std::string& label);  // the text, a line break and the retry question; true for Yes
    void Show(const std::string& label);
    void EndCall(bool cancelled);
    // Colgar's steps, from opening the port to closing it.
    bool HangUp(bool showMessage);
    // The enabled states of the link settings dialog and of the main
    // window's commands, as the dialogue with the modem stands now.
    void Refresh();

    LinkEngine& engine_;
    MainWindowServices& services_;
    ModemFlags& flags_;
    platform::SettingsStore& store_;
    const MessageLabels& labels_;
    ModemTimings timings_;
    Windows windows_;
    std::function<void()> quitWait_;
};

}  // namespace tavo::core
