/*
 * Implements the WindowTelegrams interface on a core::TelegramLists held by reference, so callers
 * of the interface change the very lists given at construction and no copy has to be kept in step.
 */
#pragma once
// The monitoring windows' operations on the link engine's two lists.
#include "workstation/core/telegram_lists.h"
#include "workstation/monitor/window_telegrams.h"

namespace tavo::monitor {

class TelegramListsAccess : public WindowTelegrams {
public:
    explicit TelegramListsAccess(core::TelegramLists& lists) : lists_(lists) {}

    bool ReplaceWindowRead(const std::string& caption, const std::string& telegram) override;
    bool SetNotMonitored(const std::string& caption, bool notMonitored) override;
    void QueueWindowTelegram(const std::string& telegram, const std::string& caption) override;
    void SetSharedRead(const std::string& origin, const std::string& telegram) override;
    void QueueTelegram(const std::string& telegram, const std::string& origin) override;
    void AddCyclicTelegram(const std::string& telegram, const std::string& origin) override;
    void RemoveTelegrams(const std::string& originPattern) override;
    void ResetLists() override;
    void AddCyclicRead(const std::string& telegram, const std::string& caption, bool notMonitored) override;
    void AddIdentityQuery(const std::string& telegram, const std::string& caption) override;
    void FinishLoading() override;

private:
    // Null when no cyclic entry has the caption; one-shot entries are not searched, so a queued
    // telegram cannot be replaced through it.
    core::TelegramEntry* WindowEntry(const std::string& caption);
    // Not owned: the lists must outlive this object.
    core::TelegramLists& lists_;
};

}  // namespace tavo::monitor
