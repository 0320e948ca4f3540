#pragma once
// What the link engine asks of the main window and the program editor. The
// main window implements it; the engine never touches a widget itself.
#include <string>

namespace tavo::core {

class MainWindowServices {
public:
    virtual ~MainWindowServices() = default;

    // Shows the link as up or down (status panel "RxTx", button "Conex",
    // the work-without-connection item).
    virtual void VisualizaConexion(bool connected) = 0;
    // Enables the device menus by the link state; called once the port is open.
    virtual void VisualizaMenusConexion() = 0;
    // Opens the link settings window from the main window.
    virtual void BParametrosComm_Click() = 0;
    // Shows the link settings window so that it dials and then starts polling.
    virtual void ShowLinkSettingsToDial() = 0;
    // The check mark of the work-without-connection menu item.
    virtual bool WorkingWithoutConnection() const = 0;

    // Marks the first open window with this caption: its error label takes
    // the text and its error frame is shown. False when no window has the
    // caption or the window has no error frame.
    virtual bool MarkWindowError(const std::string& caption, const std::string& text) = 0;

    // Status panel "RxTx": the "on" or "off" activity picture.
    virtual bool RxTxShowsOn() const = 0;
    virtual void SetRxTxPicture(bool on) = 0;
    // The toolbar button that hangs up a modem call.
    virtual void HideHangUpButton() = 0;
    virtual void ShowHangUpButton() {}
    virtual bool HangUpButtonVisible() const { return false; }
    // Its enabled state follows the link settings dialog's hang-up button.
    virtual void EnableHangUpButton(bool /*enabled*/) {}
    // A dialogue with the modem holds the port, or holds it no longer: the
    // commands that would take the port from it wait.
    virtual void ShowModemConversation(bool /*running*/) {}

    // The program editor opens the program the controller named.
    virtual void OpenProgramFromController(const std::string& programName) = 0;
};

}  // namespace tavo::core
