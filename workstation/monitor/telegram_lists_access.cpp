/*
 * Edits the link engine's cyclic and one-shot telegram lists for the monitoring windows. Entries
 * that belong to a window are found by caption and shared ones by origin, and a change goes
 * straight into the lists passed in at construction. ResetLists empties both lists, and
 * FinishLoading puts the list positions at their starting values.
 */
#include "workstation/monitor/telegram_lists_access.h"

namespace tavo::monitor {

// The scan stops at the first exact, case-sensitive match, so with duplicate captions only the
// earliest entry is changed. The pointer refers to the element inside the cyclic list: use it
// before anything is appended or cleared.
core::TelegramEntry* TelegramListsAccess::WindowEntry(const std::string& caption) {
    for (core::TelegramEntry& entry : lists_.CyclicList) {
        if (entry.Caption == caption) return &entry;
    }
    return nullptr;
}

// Only the telegram text changes; the entry keeps its place in the list and its NotMonitored flag.
// False means no cyclic entry has this caption, and none is added.
bool TelegramListsAccess::ReplaceWindowRead(const std::string& caption, const std::string& telegram) {
    core::TelegramEntry* entry = WindowEntry(caption);
    if (entry) entry->Telegram = telegram;
    return entry != nullptr;
}

bool TelegramListsAccess::SetNotMonitored(const std::string& caption, bool notMonitored) {
    core::TelegramEntry* entry = WindowEntry(caption);
    if (entry) entry->NotMonitored = notMonitored;
    return entry != nullptr;
}

void TelegramListsAccess::QueueWindowTelegram(const std::string& telegram, const std::string& caption) {
    core::TelegramEntry entry;
    entry.Telegram = telegram;
    entry.Caption = caption;
    lists_.AppendOneShot(std::move(entry));
}

// Updates the first cyclic entry of this origin or appends one, so repeated calls do not add a
// second poll. AddCyclicTelegram appends without looking.
void TelegramListsAccess::SetSharedRead(const std::string& origin, const std::string& telegram) {
    for (core::TelegramEntry& entry : lists_.CyclicList) {
        if (entry.Origin == origin) {
            entry.Telegram = telegram;
            return;
        }
    }
    core::TelegramEntry entry;
    entry.Telegram = telegram;
    entry.Origin = origin;
    lists_.AppendCyclic(std::move(entry));
}

void TelegramListsAccess::QueueTelegram(const std::string& telegram, const std::string& origin) {
    core::TelegramEntry entry;
    entry.Telegram = telegram;
    entry.Origin = origin;
    lists_.AppendOneShot(std::move(entry));
}

void TelegramListsAccess::AddCyclicTelegram(const std::string& telegram, const std::string& origin) {
    core::TelegramEntry entry;
    entry.Telegram = telegram;
    entry.Origin = origin;
    lists_.AppendCyclic(std::move(entry));
}

void TelegramListsAccess::RemoveTelegrams(const std::string& originPattern) {
    lists_.RemoveWindowTelegrams(originPattern);
}

void TelegramListsAccess::ResetLists() {
    lists_.CyclicList.clear();
    lists_.EmptyQueue();
}

void TelegramListsAccess::AddCyclicRead(const std::string& telegram, const std::string& caption, bool notMonitored) {
    core::TelegramEntry entry;
    entry.Telegram = telegram;
    entry.Caption = caption;
    entry.NotMonitored = notMonitored;
    lists_.AppendCyclic(std::move(entry));
}

void TelegramListsAccess::AddIdentityQuery(const std::string& telegram, const std::string& caption) {
    QueueWindowTelegram(telegram, caption);
}

void TelegramListsAccess::FinishLoading() {
    // A set without polled windows leaves the cyclic list empty rather than
    // holding an entry without a telegram for the engine to send.
    lists_.QueueIndex = 1;
    lists_.CyclicIndex = 0;
    lists_.AdvanceCyclic = false;
}

}  // namespace tavo::monitor
