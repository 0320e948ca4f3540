/*
 * Builds the workstation step by step and takes it apart again. Reading the program INI creates
 * the main window, the serial control, the reply dispatcher and the link engine, in that order,
 * because each later part holds on to earlier ones; the other window steps need these parts and
 * must follow it. Showing the link window then connects the menu commands, loads the engine and
 * adds the tools. The parts reach each other through callbacks that capture this object and look
 * up its members when called, so it must outlive them.
 */
#include "workstation/shell/widgets/workstation_startup.h"

#include <QMdiSubWindow>
#include <QTimer>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "platform/widgets/qt_translations.h"
#include "workstation/core/data_file_download.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/language_file.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/message_labels.h"
#include "workstation/core/serial_control.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/device_decoders.h"
#include "workstation/monitor/widgets/frm_bd.h"
#include "workstation/core/modem_dialler.h"
#include "workstation/core/widgets/frm_cpin.h"
#include "workstation/core/widgets/frm_llamar.h"
#include "workstation/core/widgets/parametros_comm.h"
#include "workstation/monitor/widgets/frm_grava_config_forms.h"
#include "workstation/monitor/widgets/monitor_reply_dispatcher.h"
#include "workstation/core/serial_settings_hand_over.h"
#include "workstation/shell/tool_launch.h"
#include "workstation/shell/widgets/frm_parametros.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/tool_commands.h"

namespace tavo::shell {

WorkstationStartup::WorkstationStartup(SetChooser chooser) : chooser_(std::move(chooser)), settings_("Tvisual30") {
    // Until the program INI names a language, boxes (a missing INI, the
    // first-run dialog) speak the designed Spanish, Qt's buttons included.
    platform::InstallQtTranslations({});
    if (!chooser_) {
        chooser_ = [](monitor::MonitorHost& host) {
            monitor::FrmGravaConfigForms dialog(host, true);
            dialog.exec();
            // The answer is whether a set was loaded, not the dialog's exec code, so closing it
            // without loading counts as no choice.
            return dialog.Loaded();
        };
    }
}

WorkstationStartup::~WorkstationStartup() {
    // The link window and the monitoring windows use the engine and the
    // main window; they go first.
    if (main_) {
        // subWindowList returns a list of its own, so deleting frames does not disturb the loop.
        // Each frame takes the window inside it along.
        for (QMdiSubWindow* frame : main_->MdiArea()->subWindowList()) delete frame;
    }
    // The link window has just gone with its frame; clearing the plain pointer keeps the closing
    // callback from using it.
    frmComm_ = nullptr;
    // The main window holds only a plain pointer to the tools, so it is cleared before they are
    // destroyed.
    if (main_) main_->SetToolLauncher(nullptr);
    // The tools and the dialler both work on the engine, so they go before it. The serial control
    // is not reset here: the engine uses it, and as a member it outlives this body.
    tools_.reset();
    dialler_.reset();
    engine_.reset();
    main_.reset();
}

void WorkstationStartup::RecordVersion() {
    const platform::Result recorded = core::RecordVersion(settings_, platform::ProgramFolder());
    // A failed write is reported to the user, but the start goes on.
    if (!recorded) {
        core::ShowFileFailure(core::MessageLabels::Shared().Text("LblNoSeGuarda"), recorded,
                              platform::MsgIcon::Exclamation);
    }
}

void WorkstationStartup::ReadProgramIni() {
    core::ResetModemFlags(modem_);
    const std::string folder = platform::ProgramFolder();
    // An empty language entry is a first run: the settings dialog completes
    // the installation, and this run keeps the designed texts.
    core::ReadProgramIni(core::ProgramIniPath(), ini_, [this, folder] { ShowFirstRunDialog(folder); });
    MDITAVOvisual::Context context;
    // Without a language entry the windows keep their designed Spanish texts.
    platform::InstallQtTranslations(ini_.LanguageSet ? ini_.LanguageFile : std::string());
    if (ini_.LanguageSet) {
        context.languagePath = platform::JoinPath(folder, platform::NativePath(ini_.LanguageFile));
        // Message texts are the editor's hidden labels: they change with the
        // language even before the editor window exists.
        core::ApplyLanguageToMessages(context.languagePath, core::MessageLabels::Shared());
    }
    context.programIniPath = core::ProgramIniPath();
    context.settings = &settings_;
    context.modem = &modem_;
    context.flags = &flags_;
    // The engine is created further down, so the callback checks for it at each call and answers
    // false while there is none.
    context.waitLoopActive = [this] { return engine_ && engine_->WaitLoopActive(); };
    context.closing = [this] {
        // The link window exists only from ShowLinkWindow on; a close before that has nothing to
        // tell.
        if (frmComm_) frmComm_->SetClosing(true);
    };
    main_ = std::make_unique<MDITAVOvisual>(std::move(context));
    main_->MDIForm_Load();

    comm_ = std::make_unique<core::SerialControl>();
    dispatcher_ = std::make_unique<monitor::MonitorReplyDispatcher>(*main_);
    // The engine is given the serial control, the main window, the dispatcher and the modem flags
    // by dereferencing or by name, so all four must exist by now.
    engine_ = std::make_unique<core::LinkEngine>(*comm_, *main_, *dispatcher_, modem_);
    engine_->SetProgramFolder(folder);
    main_->SetManualReplySink([this](const std::string& line) { engine_->AddManualReply(line); });
    monitor::AddDeviceDecoders(*dispatcher_, *main_, *main_);
    // From here the main window and the engine work on the same lists, so this comes before any
    // monitoring window is shown.
    main_->SetTelegramLists(engine_->Lists());
    WireDataFileCapture();
}

void WorkstationStartup::ShowFirstRunDialog(const std::string& folder) {
    FrmParametros::Context context;
    context.ini = &ini_;
    context.programIniPath = core::ProgramIniPath();
    context.programFolder = folder;
    // The language file is read from ini_ when the callback runs, not when it is made, so a choice
    // stored there while the dialog is open is used. A failure to apply it is ignored.
    context.applyLanguage = [this, folder](QObject& window) {
        (void)core::ApplyLanguageFile(window, platform::JoinPath(folder, platform::NativePath(ini_.LanguageFile)));
    };
    FrmParametros dialog(std::move(context));
    dialog.exec();
}

void WorkstationStartup::WireDataFileCapture() {
    // The database mode is asked for through a callback instead of being copied here, so the
    // download sees the current one.
    download_ = std::make_unique<core::DataFileDownload>(engine_->Lists(), [this] { return main_->DatabaseMode(); });
    // A capture has two ways to hear of a telegram: its reply arrives through the dispatcher,
    // whatever window it belongs to, or the engine gives up on it and calls the handler below.
    dispatcher_->AddDecoder([this](const core::TelegramEntry& entry, monitor::FrmDades*) { download_->OnReply(entry.Reply); });
    engine_->SetOneShotGiveUpHandler([this](const core::TelegramEntry& entry, const std::string& line, bool recording) {
        download_->OnOneShotGivenUp(entry, line, recording);
    });
    main_->SetCommandHandler("MGuardarBD", [this] {
        // open() returns at once, so the dialog must live on the heap and delete itself when
        // closed. It reads the current controller from the signal field at each call.
        auto* dialog = new monitor::FrmBD(
            *main_, *download_, [this] { return platform::FromQt(main_->Field("TPeriferic")->text()); }, main_.get());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->open();
    });
}

bool WorkstationStartup::ChooseWindowSet() {
    // The start counts as cancelled while the chooser runs; only a loaded set clears the flag. A
    // chooser that returns false therefore leaves it true and makes this step return false.
    flags_.StartCancelled = true;
    if (chooser_(*main_)) flags_.StartCancelled = false;
    return !flags_.StartCancelled;
}

void WorkstationStartup::ShowMonitoringWindows() { main_->ShowMonitoringWindows(); }

void WorkstationStartup::ShowLinkWindow() {
    main_->show();
    frmComm_ = new core::FrmComm(*engine_);
    main_->ApplyLanguage(*frmComm_);
    // The place depends on the child windows already shown, so the monitoring windows should be up
    // before this step. The frame takes over the link window, which is why the destructor deletes
    // frames only.
    QMdiSubWindow* frame = main_->AddChildWindow(frmComm_);
    frame->show();
    main_->SetLinkSettingsHandlers([this] { OpenLinkSettings(false); }, [this] { OpenLinkSettings(true); });
    main_->SetOfflineSwitch([this] { engine_->MtrabajarSinConexion_Click(); });
    // The toolbar's hang-up loads the link settings dialog unseen when it is not there.
    main_->SetCommandHandler("Colgar", [this] { LinkSettingsDialog()->bColgar_Click(); });
    // Loading comes after the handlers are set, so that a request to the main window during it,
    // such as opening the link settings, finds them in place.
    engine_->Load(&settings_);
    main_->ResetProgramLabels();
    WireToolLaunching();
}

void WorkstationStartup::WireToolLaunching() {
    ToolLauncher::Setup setup;
    setup.programFolder = platform::ProgramFolder();
    setup.ini = &ini_;
    setup.engine = engine_.get();
    setup.flags = &flags_;
    setup.modem = &modem_;
    setup.library = &tavoDll_;
    // The hand-over is built afresh at each call, so it carries the controller and retry setting
    // current at that moment.
    setup.handOver = [this] {
        return core::BuildSerialHandOver(engine_->Comm(), platform::FromQt(main_->Field("TPeriferic")->text()),
                                         engine_->Retry(), settings_, modem_);
    };
    tools_ = std::make_unique<ToolLauncher>(std::move(setup));
    // The command handlers keep a reference to the launcher, so it must be created first.
    WireToolCommands(*main_, *tools_);
}

void WorkstationStartup::CreateErrorRelayWindow() { main_->CreateErrorRelayWindow(); }

core::ParametrosComm* WorkstationStartup::LinkSettingsDialog() {
    // The dialog deletes itself when closed, which empties this guarded pointer; the next call
    // then builds a new one. Callers should not keep the returned pointer beyond a close.
    if (parametrosComm_) return parametrosComm_;
    core::ParametrosComm::Context context;
    context.engine = engine_.get();
    context.store = &settings_;
    context.services = main_.get();
    context.modem = &modem_;
    context.applyLanguage = [this](QObject& window) { main_->ApplyLanguage(window); };
    // The dialler is made once and survives the dialog. A later dialog reuses it, and SetWindows
    // below points it at the new windows.
    if (!dialler_) dialler_ = std::make_unique<core::ModemDialler>(*engine_, *main_, modem_, settings_);
    context.llamar = [this](const std::string& ini, const std::string& phone, int tipo) {
        return dialler_->Llamar(ini, phone, tipo);
    };
    context.colgar = [this](bool showMessage) { return dialler_->Colgar(showMessage); };
    context.pinQuery = [this] { dialler_->PinQuery(); };
    context.cancelCall = [this] { dialler_->CancelCall(); };
    auto* dialog = new core::ParametrosComm(std::move(context), main_.get());
    // The dialling window belongs to the dialog and is loaded with it, unseen,
    // in the user's language like every other window.
    frmLlamar_ = new core::FrmLlamar([this] { dialler_->CancelCall(); }, dialog);
    main_->ApplyLanguage(*frmLlamar_);
    core::ModemDialler::Windows windows;
    // The dialler can outlive these windows, so the callbacks check the guarded pointers before
    // using them.
    windows.showDiallingWindow = [this](bool on) {
        if (frmLlamar_) frmLlamar_->ShowDialling(on);
    };
    windows.showPinWindow = [this] {
        core::FrmCPin pin([this](const std::string& typed) { dialler_->EnviarPIN(typed); }, parametrosComm_);
        main_->ApplyLanguage(pin);
        pin.exec();
    };
    windows.actualizaControles = [this] {
        if (parametrosComm_) parametrosComm_->ActualizaControles();
    };
    windows.focusSettings = [this] {
        if (parametrosComm_) parametrosComm_->activateWindow();
    };
    dialler_->SetWindows(std::move(windows));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Set before Form_Load, so that controls updated during loading are those of this dialog and a
    // nested call returns it instead of building a second one.
    parametrosComm_ = dialog;
    dialog->Form_Load();
    return dialog;
}

void WorkstationStartup::OpenLinkSettings(bool toDial) {
    // A plain opening withdraws the request to start polling once the settings are applied;
    // opening to dial leaves it as it stands.
    if (!toDial) engine_->SetStartPollingAfterSettings(false);
    core::ParametrosComm* dialog = LinkSettingsDialog();
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    // Asked at start to dial now: the dialog dials and then starts polling.
    if (toDial) {
        // The zero delay lets the dialog appear before dialling begins from the event loop. With
        // the dialog as context, the call is dropped if the dialog is deleted first.
        QTimer::singleShot(0, dialog, [dialog] { (void)dialog->AplicaParametros(true); });
    }
}

}  // namespace tavo::shell
