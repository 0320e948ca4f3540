/*
 * Hands each answered entry to the added decoders and then, when a window carries its caption, to
 * the register decoder, whose lines that window shows.
 */
#include "workstation/monitor/widgets/monitor_reply_dispatcher.h"

#include "workstation/monitor/register_reply.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/monitor_host.h"

namespace tavo::monitor {

void MonitorReplyDispatcher::DesglosaTelegrame(char, const core::TelegramEntry& entry) {
    const std::string& reply = entry.Reply;
    FrmDades* window = FindMonitoringWindow(host_, entry.Caption);
    for (const Decoder& decoder : decoders_) decoder(entry, window);
    if (window) {
        const ReplyContext context{host_.EditorProgramName(), host_.LabelsOnly(), host_.ProgramLabels()};
        // A reply that yields no register lines leaves the shown ones alone; the tooltips are
        // refreshed either way.
        if (const auto lines = DecodeRegisterReply(reply, window->ReplyTarget(), context)) {
            window->ShowRegisterLines(*lines);
        }
        window->ActualizaToolTips();
    }
}

}  // namespace tavo::monitor
