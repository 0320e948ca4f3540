#pragma once
// The whole workstation as it starts: settings, program INI file, main
// window, link engine and link window, and the window-set choice. Owns
// every part so that they are torn down in a safe order.
#include <QPointer>
#include <functional>
#include <memory>
#include <string>

#include "platform/settings_store.h"
#include "platform/shared_state_library.h"
#include "workstation/core/modem_flags.h"
#include "workstation/core/program_ini.h"
#include "workstation/core/startup_sequence.h"

namespace tavo::core {
class DataFileDownload;
class FrmComm;
class ParametrosComm;
class ModemDialler;
class FrmLlamar;
class LinkEngine;
class SerialControl;
}  // namespace tavo::core

namespace tavo::monitor {
class MonitorHost;
class MonitorReplyDispatcher;
}  // namespace tavo::monitor

namespace tavo::shell {

class MDITAVOvisual;
class ToolLauncher;

class WorkstationStartup : public core::StartupSteps {
public:
    // Chooses a window set; true when one was loaded. The default shows the
    // window-set dialog modally.
    using SetChooser = std::function<bool(monitor::MonitorHost&)>;

    explicit WorkstationStartup(SetChooser chooser = {});
    ~WorkstationStartup() override;

    void RecordVersion() override;
    void ReadProgramIni() override;
    bool ChooseWindowSet() override;
    void ShowMonitoringWindows() override;
    void ShowLinkWindow() override;
    void CreateErrorRelayWindow() override;

    MDITAVOvisual* MainWindow() const { return main_.get(); }
    core::LinkEngine* Engine() const { return engine_.get(); }
    core::DataFileDownload* Download() const { return download_.get(); }
    core::FrmComm* LinkWindow() const { return frmComm_; }
    // The link settings dialog, loaded (unseen) when it is not.
    core::ParametrosComm* LinkSettingsDialog();
    core::WorkstationFlags& Flags() { return flags_; }
    const core::ModemFlags& Modem() const { return modem_; }
    platform::SettingsStore& Settings() { return settings_; }
    ToolLauncher* Tools() const { return tools_.get(); }

private:
    // The first-run settings dialog, modal, before any other window.
    void ShowFirstRunDialog(const std::string& folder);
    // The capture dialog behind MGuardarBD and the download it starts.
    void WireDataFileCapture();
    void OpenLinkSettings(bool toDial);
    void WireToolLaunching();

    SetChooser chooser_;
    platform::SettingsStore settings_;
    core::WorkstationFlags flags_;
    core::ModemFlags modem_;
    core::ProgramIni ini_;
    std::unique_ptr<core::SerialControl> comm_;
    std::unique_ptr<MDITAVOvisual> main_;
    std::unique_ptr<monitor::MonitorReplyDispatcher> dispatcher_;
    std::unique_ptr<core::LinkEngine> engine_;
    std::unique_ptr<core::DataFileDownload> download_;
    core::FrmComm* frmComm_ = nullptr;  // a child of the main window
    QPointer<core::ParametrosComm> parametrosComm_;
    std::unique_ptr<core::ModemDialler> dialler_;
    QPointer<core::FrmLlamar> frmLlamar_;
    platform::SharedStateLibrary tavoDll_;  // bound at the first tool launch
    std::unique_ptr<ToolLauncher> tools_;
};

}  // namespace tavo::shell
