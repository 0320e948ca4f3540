#pragma once
// One entry of either telegram list.
#include <string>

namespace tavo::core {

struct TelegramEntry {
    std::string Telegram;   // framed, ready for the line
    std::string Reply;      // the reply in service; emptied by the dispatcher once used
    std::string Origin;     // who asked, or why
    bool NotMonitored = false;
    std::string Caption;    // the requesting window; empty for entries of no window
};

// Origins the engine itself acts on.
inline constexpr const char* kOriginManual = "TSurtComManual";
inline constexpr const char* kOriginResetPrefix = "Reset del TAVO";
inline constexpr const char* kOriginIdentityAfterBadReplies = "SiModelCoincideixNoMonitoritzarMes";
inline constexpr const char* kOriginProgramName = "NAME";

bool IsResetOrigin(const std::string& origin);

}  // namespace tavo::core
