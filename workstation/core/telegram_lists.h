#pragma once
// The cyclic list, polled cycle after cycle, and the one-shot queue, served
// with priority after each processed reply. The queue's element 0 is never
// used: the queue is empty when it holds element 0 alone.
#include <string>
#include <vector>

#include "workstation/core/telegram_entry.h"

namespace tavo::core {

enum class PollMode { Fixes, OneScan };

struct TelegramLists {
    std::vector<TelegramEntry> CyclicList;
    std::vector<TelegramEntry> OneShotQueue{TelegramEntry{}};
    int CyclicIndex = 0;
    int QueueIndex = 1;
    bool AdvanceCyclic = false;
    PollMode Mode = PollMode::Fixes;

    bool QueuePending() const { return OneShotQueue.size() > 1; }
    int LastQueueIndex() const { return static_cast<int>(OneShotQueue.size()) - 1; }
    int LastCyclicIndex() const { return static_cast<int>(CyclicList.size()) - 1; }

    void AppendCyclic(TelegramEntry entry) { CyclicList.push_back(std::move(entry)); }
    void AppendOneShot(TelegramEntry entry) { OneShotQueue.push_back(std::move(entry)); }

    // Element 0 alone remains; indexes and mode are the caller's business.
    void EmptyQueue() { OneShotQueue.resize(1); }
    // Empties the queue and serves the cyclic list again.
    void ReturnToCyclic() {
        EmptyQueue();
        QueueIndex = 1;
        Mode = PollMode::Fixes;
    }

    // The entry in service for the current mode, or null when the index
    // points at no entry (an empty list, or one shortened meanwhile).
    TelegramEntry* EntryInService();

    // Removes every cyclic entry whose origin matches the pattern (and any
    // kept entry without a telegram) and restarts the cycle at entry 0. When
    // nothing would remain the list is left as it was.
    void RemoveWindowTelegrams(const std::string& pattern);

    // Empties the queue; when it was being served, service returns to the
    // cyclic list rather than indexing past the emptied queue.
    void Purga1Scan();
};

}  // namespace tavo::core
