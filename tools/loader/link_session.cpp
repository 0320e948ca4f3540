// Opening the link for one attempt: the program's own link settings, the
// workstation's open modem line taken over when there is one, the settings
// dialog unless the stored settings are to be used, and the port.
//
// A run that is not to show the dialog uses exactly what the file says:
// a missing, short or invalid file is reported and the load stops; it never
// falls back to the defaults, which may name another port or another
// controller.
#include "platform/file_name_text.h"
#include "tools/common/language_table.h"
#include "tools/loader/loader_worker.h"

namespace tavo::loader {

using platform::MsgAnswer;
using platform::MsgButtons;
using platform::MsgIcon;

bool LoaderWorker::OpenLinkSession() {
    const LinkFileStatus status = ReadLinkConfigFile(linkConfigPath_, settings_, link_);
    if (status == LinkFileStatus::Missing) {
        if (unattended_) {
            Say(Text("CTSendDlg.MensError.FILECFG_NOT_FOUND.", {platform::FileNameText(linkConfigPath_)}), MsgIcon::Exclamation);
            FinishDialog();
            return false;
        }
        storedLink_ = false;
    } else if (status != LinkFileStatus::Read) {
        SayKey("CTSendDlg.MensError.FILECFG_ERROR.", MsgIcon::Information);
        if (storedLink_ || unattended_) {
            FinishDialog();
            return false;
        }
    }

    if (reporter_.WorkstationModemLineUp()) {
        const std::optional<WorkstationLink> ws = ReadWorkstationCfgRS(reporter_.CfgRS());
        // A text the loader cannot read (COM10 and above) cannot be taken over.
        if (ws) {
            const std::string avz = reporter_.AvzRS();
            bool takeOver = SameAsWorkstation(link_, *ws, avz, reporter_.NumModem());
            if (!takeOver) {
                takeOver = SayKey("CTSendDlg.MensError.MODEM_OPEN.", MsgIcon::Information, MsgButtons::YesNo) ==
                           MsgAnswer::Yes;
            }
            storedLink_ = true;
            if (!takeOver) {
                FinishDialog();
                return false;
            }
            TakeOverWorkstationLink(link_, *ws, avz);
        }
    }

    if (!storedLink_) {
        switch (view_.EditLinkSettings(link_, settings_)) {
            case LinkDialogEnd::Ok:
                // A file that cannot be written keeps the settings for this run.
                WriteLinkConfigFile(linkConfigPath_, link_, settings_);
                break;
            case LinkDialogEnd::Cancel:
                FinishDialog();
                return false;
            case LinkDialogEnd::Other:
                return false;
        }
    }
    if (!LinkSettingsInRange(link_)) {
        SayKey("CTSendDlg.MensError.FILECFG_ERROR.", MsgIcon::Information);
        return false;
    }

    const tools::ModemLineSettings line = LinkLine(link_);
    bool ok = false;
    if (rs_.LinkIsOpen() && openPort_ == link_.PortIndex) {
        ok = rs_.LinkConfigure(line.baud, line.parity, line.byteSize, line.stopBits, line.replyTimeoutMs, -1);
    } else {
        if (rs_.LinkIsOpen()) rs_.LinkClose();
        ok = rs_.LinkOpen(link_.PortIndex, line.baud, line.parity, line.byteSize, line.stopBits, line.replyTimeoutMs,
                          -1);
        openPort_ = ok ? std::optional<std::uint8_t>(link_.PortIndex) : std::nullopt;
    }
    // A transfer before this one may have silenced the link.
    rs_.ShowErrors = 1;
    rs_.Retries = link_.LoadRetries;
    dollar_.Peripheral = link_.PeripheralNumber;
    slash_.Peripheral = link_.PeripheralNumber;
    return ok;
}

}  // namespace tavo::loader
