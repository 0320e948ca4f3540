/*
 * Checks the lists of telegrams waiting to be sent: a cyclic list that is polled in turn and a
 * queue of telegrams sent once. Windows are told apart by the origin text of their entries, so
 * removing a window's telegrams rests on the pattern matching tested first. Both removals also
 * reset the position in the list, since an old index would point at another entry or past the end.
 */
#include "workstation/core/telegram_lists.h"

#include <gtest/gtest.h>

#include "workstation/core/like_pattern.h"

namespace tavo::core {
namespace {

TEST(LikeMatch, FollowsTheClassicPatternRules) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    };
    // The pattern must cover the whole text and letter case counts. A bracketed star stands for
    // the character itself.
    const Case cases[] = {
        {"FRONTAL", "FRONTAL*", true},       {"FRONTALLEDS", "FRONTAL*", true},
        {"frontal1", "FRONTAL*", false},     {"XFRONTAL", "FRONTAL*", false},
        {"FechaHora", "Fecha?ora", true},    {"FechaHora", "Fecha?", false},
        {"W12", "W##", true},                {"W1A", "W##", false},
        {"B", "[A-C]", true},                {"D", "[A-C]", false},
        {"D", "[!A-C]", true},               {"B", "[!A-C]", false},
        {"a*b", "a[*]b", true},              {"", "*", true},
        {"", "", true},                      {"abc", "a*c*", true},
        {"RelesError", "*Error", true},      {"RelesErrorX", "*Error", false},
    };
    for (const auto& c : cases) EXPECT_EQ(LikeMatch(c.text, c.pattern), c.match) << c.text << " ~ " << c.pattern;
}

TelegramEntry E(const char* telegram, const char* origin) {
    TelegramEntry e;
    e.Telegram = std::string(telegram);
    e.Origin = std::string(origin);
    return e;
}

std::vector<std::string> Origins(const TelegramLists& lists) {
    std::vector<std::string> origins;
    for (const auto& e : lists.CyclicList) origins.push_back(e.Origin);
    return origins;
}

TEST(RemoveWindowTelegrams, ClosesTheListUpInOrderAndRestartsTheCycle) {
    TelegramLists lists;
    for (auto* o : {"W1", "FRONTAL", "W2", "FRONTALLEDS", "W3"}) lists.AppendCyclic(E("/x", o));
    lists.AppendCyclic(E("", "W4"));  // an entry without a telegram goes too
    // A position and a flag away from their starting values, so that the reset below can be seen.
    lists.CyclicIndex = 3;
    lists.AdvanceCyclic = true;
    lists.RemoveWindowTelegrams("FRONTAL*");
    EXPECT_EQ(Origins(lists), (std::vector<std::string>{"W1", "W2", "W3"}));
    EXPECT_EQ(lists.CyclicIndex, 0);
    EXPECT_FALSE(lists.AdvanceCyclic);
}

TEST(RemoveWindowTelegrams, LeavesTheListAsItWasWhenEveryEntryMatches) {
    TelegramLists lists;
    for (auto* o : {"FRONTAL", "FRONTAL2"}) lists.AppendCyclic(E("/x", o));
    // When nothing would remain, the list is left alone: a caller cannot count on it being empty
    // afterwards.
    lists.RemoveWindowTelegrams("FRONTAL*");
    EXPECT_EQ(Origins(lists), (std::vector<std::string>{"FRONTAL", "FRONTAL2"}));
}

TEST(Purga1Scan, EmptiesTheQueueAndReturnsToTheCycleWhenTheQueueWasServed) {
    TelegramLists lists;
    lists.AppendOneShot(E("/a", "X"));
    lists.AppendOneShot(E("/b", "Y"));
    lists.Mode = PollMode::OneScan;
    lists.QueueIndex = 2;
    lists.Purga1Scan();
    EXPECT_FALSE(lists.QueuePending());
    // One element stays although nothing is pending, and the index returns to 1: ask QueuePending,
    // not the size, whether work is left.
    EXPECT_EQ(lists.OneShotQueue.size(), 1u);
    EXPECT_EQ(lists.Mode, PollMode::Fixes);
    EXPECT_EQ(lists.QueueIndex, 1);
    EXPECT_EQ(lists.EntryInService(), nullptr);  // no cyclic entry either
}

TEST(ResetOrigin, IsRecognisedByItsFirstFourteenCharacters) {
    EXPECT_TRUE(IsResetOrigin("Reset del TAVO amb número de perifèric 05"));
    EXPECT_TRUE(IsResetOrigin("Reset del TAVO"));
    // One character short of the 14 in "Reset del TAVO"; what follows those 14 does not matter.
    EXPECT_FALSE(IsResetOrigin("Reset del TAV"));
    EXPECT_FALSE(IsResetOrigin("BorraBD-05"));
}

}  // namespace
}  // namespace tavo::core
