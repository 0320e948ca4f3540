/*
 * Hands each device reply to the window or field that shows it. The first decoder chooses by the
 * entry's Origin and ignores the window the dispatcher passes, while the second checks model
 * replies against that window. Target windows are asked for again at each reply, so one closed in
 * the meantime costs only that reply.
 */
#include "workstation/monitor/widgets/device_decoders.h"

#include "protocol/troc.h"
#include "workstation/core/telegram_entry.h"
#include "workstation/monitor/device_replies.h"
#include "workstation/monitor/register_reply.h"
#include "workstation/monitor/window_read.h"
#include "workstation/monitor/widgets/device_views.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/frm_errores.h"
#include "workstation/monitor/widgets/frm_frontal.h"
#include "workstation/monitor/widgets/frm_nova_form.h"
#include "workstation/monitor/widgets/monitor_host.h"
#include "workstation/monitor/widgets/monitor_reply_dispatcher.h"

namespace tavo::monitor {
namespace {

// A reply that does not decode as a model reply leaves the window untouched; this is what sorts
// out other replies, since the calling decoder does not look at the origin. A wrong model code
// marks the version with "(Err)" and returns early, so polling is not switched off in that case.
void ModelAndVersion(const core::TelegramEntry& entry, FrmDades* window, MonitorHost& host) {
    if (!window) return;
    const auto model = DecodeModelReply(entry.Reply);
    if (!model) return;
    if (model->modelCode != window->ModelCode()) {
        window->SetVersion("(Err)" + model->version);
        window->ActualizaToolTips();
        return;
    }
    window->SetVersion(model->version);
    if (entry.Origin == core::kOriginIdentityAfterBadReplies) {
        // The controller is there and is the model the window expects: its
        // replies to this window's read are wrong, so asking again is futile.
        window->ShowError(host.MessageText("LblMasDe3"));
        host.Telegrams().SetNotMonitored(entry.Caption, true);
    }
}

void ErrorRelays(const core::TelegramEntry& entry, DeviceViews& views) {
    FrmErrores* window = views.ErrorRelayWindow();
    if (!window) return;
    // The toolbar state comes from the window's own evaluation of the reply, so it is not
    // refreshed here while that window is closed.
    views.ShowErrorRelayState(window->ApplyReply(entry.Reply, views.CurrentErrorRelayMask()));
}

void FrontPanel(const core::TelegramEntry& entry, DeviceViews& views) {
    FrmFrontal* panel = views.FrontPanel();
    if (!panel) return;
    // The parts of the origin count from 1: "FRONTAL-TEXT-2" gives the kind "TEXT" and text number
    // 2. Other kinds are ignored.
    const std::string kind = protocol::Troc(entry.Origin, "-", 2);
    if (kind == "LED") {
        panel->ShowLeds(entry.Reply);
    } else if (kind == "TEXT") {
        panel->ShowText(static_cast<int>(LeadingNumber(protocol::Troc(entry.Origin, "-", 3))),
                        DecodeFrontPanelText(entry.Reply));
    }
}

}  // namespace

void AddDeviceDecoders(MonitorReplyDispatcher& dispatcher, MonitorHost& host, DeviceViews& views) {
    // The decoders capture host and views by reference, so both must live as long as the
    // dispatcher can call them.
    dispatcher.AddDecoder([&views](const core::TelegramEntry& entry, FrmDades*) {
        if (entry.Origin == "RelesError") ErrorRelays(entry, views);
        else if (entry.Origin == "FechaHora") views.SetClockReading(DecodeClockReply(entry.Reply));
        else if (entry.Origin == core::kOriginManual) views.AddManualReply(entry.Telegram + "->" + entry.Reply);
        else if (entry.Origin.rfind("FRONTAL", 0) == 0) FrontPanel(entry, views);
        else if (entry.Origin == "MapaAmpliacions") {
            if (FrmNovaForm* dialog = views.NewWindowDialog()) dialog->ShowExpansionMap(entry.Reply);
        }
    });
    dispatcher.AddDecoder([&host](const core::TelegramEntry& entry, FrmDades* window) {
        ModelAndVersion(entry, window, host);
    });
}

}  // namespace tavo::monitor
