// The main window's own commands: the reset and the erase commands for the
// current controller, the about box and the language dump.
#include <QPushButton>
#include <memory>

#include "platform/folders.h"
#include "platform/message_box.h"
#include "platform/qt_text.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/message_labels.h"
#include "workstation/shell/device_commands.h"
#include "workstation/shell/language_dump.h"
#include "workstation/shell/widgets/frm_a_rao_de.h"
#include "workstation/shell/widgets/loaded_windows.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"

namespace tavo::shell {

// Must run after the menus, the toolbar and the hidden controls are built: SetCommandHandler sets
// the state of existing items, and BIdioma is looked up as a child of this window.
void MDITAVOvisual::WireShellCommands() {
    for (const char* name : {"MReiniciar", "Reset"}) SetCommandHandler(name, [this] { ResetPeripheral(); });
    // Each erase item of the menu and its entry in the toolbar's button menu.
    const struct {
        const char* item;
        const char* entry;
        DeviceCommand command;
    } erases[] = {
        {"MBorraRamE2P", "RAM", DeviceCommand::EraseRamEeprom},
        {"BorrarBD", "Datos", DeviceCommand::EraseDatabase},
        {"BorrarRamE2PBD", "RAMyBD", DeviceCommand::EraseRamEepromDatabase},
        {"MBorrarRamE2pBDSetUP", "Setup", DeviceCommand::EraseAllAndDefaultSetup},
    };
    for (const auto& erase : erases) {
        // Copied out of the row because the handlers outlive this local table. BorrarBD in the
        // menu and Datos on the toolbar, for example, both end up running EraseDatabase.
        const DeviceCommand command = erase.command;
        for (const char* name : {erase.item, erase.entry}) {
            SetCommandHandler(name, [this, command] { RunDeviceCommand(command); });
        }
    }
    SetCommandHandler("MAcercaDe", [this] { MAcercaDe_Click(); });
    connect(findChild<QPushButton*>("BIdioma"), &QPushButton::clicked, this, [this] { BIdioma_Click(); });
}

void MDITAVOvisual::ResetPeripheral() { RunDeviceCommand(DeviceCommand::Reset); }

// Only queues the command for the current controller. A message appears when it could not be
// queued; success here says nothing about the controller having carried it out.
void MDITAVOvisual::RunDeviceCommand(DeviceCommand command) {
    const platform::Result queued = QueueDeviceCommand(*lists_, CurrentPeripheral(), command);
    if (!queued) platform::ShowMessage(queued.key, {}, platform::MsgButtons::Ok, platform::MsgIcon::Exclamation);
}

void MDITAVOvisual::MAcercaDe_Click() {
    std::function<void(QObject&)> language;
    // Without a language path the dialog gets an empty function and has to cope with that.
    if (!context_.languagePath.empty()) language = [this](QObject& window) { ApplyLanguage(window); };
    // A window made without the workstation's settings reads them itself.
    std::unique_ptr<platform::SettingsStore> own;
    // Declared before the dialog and so destroyed after it, because the dialog is given a
    // reference to the settings.
    if (!context_.settings) own = std::make_unique<platform::SettingsStore>("Tvisual30");
    FrmARaoDe about(context_.settings ? *context_.settings : *own, language);
    about.exec();
}

void MDITAVOvisual::BIdioma_Click() {
    const std::string path = platform::JoinPath(ProgramFolder(), "TAVOvisualSpanish.LNG");
    // The captions are taken from the live windows, so the dump holds the texts as they are at
    // this moment, in whatever language has been applied. Windows not created yet are missing from
    // it.
    const platform::Result written = AppendLanguageDump(path, LoadedWindows(*this, *mdi_));
    if (!written) {
        core::ShowFileFailure(MessageText("LblNoSeGrabaIdioma"), written, platform::MsgIcon::Exclamation);
    }
}

}  // namespace tavo::shell
