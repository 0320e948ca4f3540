#pragma once
// The workstation's main window: the MDI parent of the monitoring windows,
// with its menus, toolbar, status bar and the hidden signal fields through
// which the other windows share the current controller and program.
#include <QAction>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/modem_flags.h"
#include "workstation/core/program_ini.h"
#include "workstation/core/startup_sequence.h"
#include "workstation/core/telegram_lists.h"
#include "workstation/monitor/telegram_lists_access.h"
#include "workstation/monitor/widgets/device_views.h"
#include "workstation/monitor/widgets/frm_errores.h"
#include "workstation/monitor/widgets/frm_nova_dada.h"
#include "workstation/monitor/widgets/frm_nova_form.h"
#include "workstation/monitor/widgets/frm_frontal.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/shell/command_states.h"
#include "workstation/shell/device_commands.h"
#include "workstation/shell/keyboard_locks.h"
#include "workstation/shell/label_tables.h"
#include "workstation/shell/widgets/frm_editor.h"

namespace tavo::shell {

class ToolLauncher;

class MDITAVOvisual : public QMainWindow,
                      public core::MainWindowServices,
                      public monitor::MonitorHost,
                      public monitor::DeviceViews {
    Q_OBJECT
public:
    struct Context {
        std::string languagePath;      // the chosen language file; empty: the designed texts
        std::string programIniPath;    // memory maps
        platform::SettingsStore* settings = nullptr;  // recent programs
        core::ModemFlags* modem = nullptr;
        core::WorkstationFlags* flags = nullptr;
        std::function<bool()> waitLoopActive;  // a wait loop of the link is running
        std::function<void()> closing;         // the close went ahead
        std::string programFolder;             // the workstation's own folder; empty: the executable's
    };

    explicit MDITAVOvisual(Context context, QWidget* parent = nullptr);
    ~MDITAVOvisual() override;

    // Load: the language, then the recent programs.
    void MDIForm_Load();
    // The lists the link engine serves (its own until the engine is there).
    void SetTelegramLists(core::TelegramLists& lists);
    core::TelegramLists& Lists() { return *lists_; }
    // The peripheral of the current controller, the one the status bar
    // shows; empty until a monitoring window has been activated.
    std::string CurrentPeripheral() const;
    // The label tables of the program in the editor; the declaration scan
    // rebuilds them, the monitoring windows read them at every reply.
    EtiquetasPRG& ProgramLabelTables() { return etiquetas_; }
    // As at start-up: the link window's load empties them.
    void ResetProgramLabels() { etiquetas_.Reset(2); }
    // The command behind a menu item or toolbar button, once its window
    // exists; the item then takes the state the command rules gave it.
    void SetCommandHandler(const std::string& name, std::function<void()> handler);
    // The link settings window, once it exists.
    void SetLinkSettingsHandlers(std::function<void()> open, std::function<void()> openToDial);
    // Where manual replies go: the link window's list.
    void SetManualReplySink(std::function<void(const std::string&)> sink) { manualReplySink_ = std::move(sink); }
    // Start-up creates the error-relay window once, shows it and hides it.
    void CreateErrorRelayWindow();
    // Offline working on and off ("MtrabajarSinConexion", "Conex", the "RxTx"
    // panel), once the link engine is there.
    void SetOfflineSwitch(std::function<void()> toggle);
    // The tool launching, once the link engine is there.
    void SetToolLauncher(ToolLauncher* tools) { tools_ = tools; }
    ToolLauncher* Tools() const { return tools_; }

    // The program editor, created hidden the first time it is asked for.
    FrmEditor* Editor();
    FrmEditor* ExistingEditor() const { return editor_; }
    // "Editor PRG": a minimised editor comes up maximised, any other goes down.
    void ShowEditorWindow();
    platform::SettingsStore* Settings() const { return context_.settings; }
    const std::string& LanguagePath() const { return context_.languagePath; }
    std::string ProgramFolder() const;

    QMdiArea* MdiArea() const { return mdi_; }
    // Another child window of the main window (the link window), placed in
    // the room the child windows shown so far leave in the client area.
    QMdiSubWindow* AddChildWindow(QWidget* window);
    QAction* Item(const std::string& name) const;   // menu item or toolbar button by name/key
    QLabel* Panel(const std::string& key) const;    // status panel by key
    QLabel* Caption(const std::string& name) const; // hidden caption holder by name
    QLineEdit* Field(const std::string& name) const; // signal field
    QCheckBox* ChkSoloEtiquetas() const { return chkSoloEtiquetas_; }
    // Whether an item may be enabled by the command states; commands whose
    // windows do not exist yet stay disabled.
    bool Available(const std::string& name) const { return handlers_.count(name) > 0; }
    // The state the command rules gave the item, whatever its availability
    // and whatever a dialogue with the modem holds back.
    bool LogicalEnabled(const std::string& name) const;
    const std::string& ErrorRelayMask() const { return errorRelayMask_; }
    int DatabaseMode() const { return maps_.DatabaseMode(); }

    // Command states.
    void VisualizarMenuEditor(bool& editorActive);
    void VisualizaMenusConexion() override;
    void VisualizaConexion(bool connected) override;

    // Commands.
    void Trigger(const std::string& name);        // as a click on a menu item or button
    void PanelDoubleClicked(const std::string& key);
    void MSalir_Click();
    void MGuardarMonitorizacion_Click();
    void MEtiquetas_Click();
    void MRelesError_Click();
    void MFechaHora_Click();
    void CrearNuevaVentanaMonitorizacion_Click();
    void VisualizarFrontal_Click();
    // The reset of the current controller; the erase commands queue theirs
    // before it. A controller that is not chosen yet gets a message instead.
    void ResetPeripheral();
    void RunDeviceCommand(DeviceCommand command);
    void MAcercaDe_Click();
    // The language dump of the hidden strip's button.
    void BIdioma_Click();
    // A register line clicked in a monitoring window: the new-value dialog
    // beside it. `where` is in the window's coordinates.
    void OpenNewValueDialog(monitor::FrmDades& window, QPoint where);
    monitor::FrmNovaDada* NewValueDialog() const { return frmNovaDada_; }
    void ShowRecentPrograms(const std::string& path);

    // core::MainWindowServices
    void BParametrosComm_Click() override;
    void ShowLinkSettingsToDial() override;
    bool WorkingWithoutConnection() const override;
    bool MarkWindowError(const std::string& caption, const std::string& text) override;
    bool RxTxShowsOn() const override { return rxTxOn_; }
    void SetRxTxPicture(bool on) override;
    void HideHangUpButton() override;
    void ShowHangUpButton() override;
    bool HangUpButtonVisible() const override;
    void EnableHangUpButton(bool enabled) override;
    void ShowModemConversation(bool running) override;
    void OpenProgramFromController(const std::string& programName) override;

    // monitor::MonitorHost
    monitor::WindowTelegrams& Telegrams() override { return *access_; }
    monitor::MemoryMaps& Maps() override;
    void SetCurrentController(const std::string& peripheral, const std::string& modelName) override;
    std::string EditorProgramName() const override;
    bool LabelsOnly() const override;
    monitor::LabelLookup ProgramLabels() override;
    void ApplyLanguage(QObject& window) override;
    void SetErrorRelayMask(const std::string& mask) override { errorRelayMask_ = mask; }
    std::string MessageText(const std::string& label) override;
    std::vector<monitor::FrmDades*> MonitoringWindows() override;
    monitor::FrmDades* NewMonitoringWindow(const monitor::Box& geometry) override;
    monitor::Box WindowGeometry(monitor::FrmDades& window) override;
    void ShowMonitoringWindows() override;
    void SetWindowSetName(const std::string& name) override;
    std::string WindowSetName() override;

    // monitor::DeviceViews
    void AddManualReply(const std::string& line) override;
    void SetClockReading(const std::vector<std::string>& fields) override;
    std::string CurrentErrorRelayMask() const override { return errorRelayMask_; }
    monitor::FrmErrores* ErrorRelayWindow() override { return frmErrores_; }
    void ShowErrorRelayState(bool anyActive) override;
    monitor::FrmNovaForm* NewWindowDialog() override { return frmNovaForm_; }
    monitor::FrmFrontal* FrontPanel() override { return frmFrontal_ && !frmFrontal_->Unloaded() ? frmFrontal_.data() : nullptr; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class MapsAdapter;
    void BuildMenus();
    void BuildToolbar();
    void BuildStatusBar();
    void BuildHiddenControls();
    void SetItemEnabled(const std::string& name, bool enabled);
    void ApplyStates(const CommandStates& states);
    QAction* AddItem(QMenu* menu, const char* name, const char* caption, const char* initial = "");
    QLineEdit* AddField(QWidget* parent, const std::string& name);
    void OnSetNameChanged();
    // Builds the front panel of the current controller, a child window.
    void CreateFrontPanel();
    void FillWindowList();
    void ShowKeyboardLocks();
    void WireEditorCommands();
    void WireShellCommands();
    void EditorFrameActivated(QMdiSubWindow* frame);
    void EditorStatusBarToggled();
    // The editor's toolbar buttons take the states of their menu items.
    void FollowInEditor(bool deviceButtonsOnly);

    Context context_;
    std::unique_ptr<MapsAdapter> mapsAdapter_;
    core::MemoryMapFile maps_;
    core::TelegramLists ownLists_;
    core::TelegramLists* lists_ = &ownLists_;
    std::unique_ptr<monitor::TelegramListsAccess> access_;
    EtiquetasPRG etiquetas_;
    std::string errorRelayMask_;
    void ShowRxTxPicture();
    bool rxTxOn_ = false;
    bool rxTxShownOn_ = false;  // the picture the panel shows
    // The panel follows the blinking at the screen's pace: at once when it
    // last changed that long ago (rxTxNow_), else at the next refresh.
    QElapsedTimer rxTxShown_;
    QTimer rxTxNow_;
    QTimer rxTxRefresh_;
    QMdiArea* mdi_ = nullptr;
    QToolBar* toolbar_ = nullptr;
    QMenu* windowList_ = nullptr;
    QCheckBox* chkSoloEtiquetas_ = nullptr;
    QWidget* picture3_ = nullptr;
    std::map<std::string, QAction*> items_;
    std::map<std::string, QLabel*> panels_;
    std::map<std::string, QLabel*> captions_;
    std::map<std::string, QLineEdit*> fields_;
    std::map<std::string, std::function<void()>> handlers_;
    std::map<std::string, QPixmap> pictures_;
    std::function<void()> openLinkSettings_, openLinkSettingsToDial_;
    bool linkShownDown_ = false;  // what VisualizaConexion showed last
    // The commands a dialogue with the modem holds back while it runs; the
    // rules' own states stay in LogicalEnabled for when it ends.
    CommandStates modemAllows_;
    KeyboardLocks locks_;
    std::function<void(const std::string&)> manualReplySink_;
    QPointer<monitor::FrmErrores> frmErrores_;
    QPointer<monitor::FrmNovaDada> frmNovaDada_;
    QPointer<FrmEditor> editor_;
    QPointer<QMdiSubWindow> editorFrame_;
    bool editorWasActive_ = false;
    QPointer<monitor::FrmNovaForm> frmNovaForm_;
    QPointer<monitor::FrmFrontal> frmFrontal_;
    ToolLauncher* tools_ = nullptr;
};

}  // namespace tavo::shell
