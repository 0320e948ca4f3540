#pragma once
// The reply dispatcher: routes every good reply to the monitoring window
// whose caption the answered entry carries and shows register values there.
// Replies of other kinds go to the decoders added for them.
#include <functional>
#include <vector>

#include "workstation/core/reply_dispatcher.h"

namespace tavo::monitor {

class FrmDades;
class MonitorHost;

class MonitorReplyDispatcher : public core::ReplyDispatcher {
public:
    // A decoder of device replies: the entry, and the window found for its
    // caption (null when none).
    using Decoder = std::function<void(const core::TelegramEntry& entry, FrmDades* window)>;

    explicit MonitorReplyDispatcher(MonitorHost& host) : host_(host) {}
    void AddDecoder(Decoder decoder) { decoders_.push_back(std::move(decoder)); }

    void DesglosaTelegrame(char mode, const core::TelegramEntry& entry) override;

private:
    MonitorHost& host_;
    std::vector<Decoder> decoders_;
};

}  // namespace tavo::monitor
