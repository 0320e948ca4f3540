/*
 * Finds the telegram entry in service in the cyclic list or the one-shot queue, and prunes either
 * list.
 */
#include "workstation/core/telegram_lists.h"

#include "workstation/core/like_pattern.h"

namespace tavo::core {

// The prefix is 14 characters long: text may follow it, but a shorter origin fails.
bool IsResetOrigin(const std::string& origin) {
    return origin.compare(0, 14, kOriginResetPrefix) == 0 && origin.size() >= 14;
}

// The pointer leads into the vector, so appending to or shortening that list can leave it
// dangling.
TelegramEntry* TelegramLists::EntryInService() {
    if (Mode == PollMode::Fixes) {
        if (CyclicIndex < 0 || CyclicIndex > LastCyclicIndex()) return nullptr;
        return &CyclicList[static_cast<std::size_t>(CyclicIndex)];
    }
    if (QueueIndex < 1 || QueueIndex > LastQueueIndex()) return nullptr;
    return &OneShotQueue[static_cast<std::size_t>(QueueIndex)];
}

void TelegramLists::RemoveWindowTelegrams(const std::string& pattern) {
    std::vector<TelegramEntry> kept;
    for (const auto& entry : CyclicList) {
        if (!LikeMatch(entry.Origin, pattern) && !entry.Telegram.empty()) kept.push_back(entry);
    }
    // Reset even when the old list stays, so the cycle restarts either way.
    CyclicIndex = 0;
    AdvanceCyclic = false;
    if (!kept.empty()) CyclicList = std::move(kept);
}

void TelegramLists::Purga1Scan() {
    EmptyQueue();
    if (Mode == PollMode::OneScan) {
        Mode = PollMode::Fixes;
        QueueIndex = 1;
    }
}

}  // namespace tavo::core
