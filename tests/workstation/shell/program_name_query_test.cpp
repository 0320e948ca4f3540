/*
 * Checks the telegram that asks a controller for its program name, and its place in the one-shot
 * queue. ProgramNameQuery builds the text from a peripheral number; QueueProgramNameQuery first
 * checks that number and then appends the telegram to a core::TelegramLists.
 */
#include "workstation/shell/program_name_query.h"

#include <gtest/gtest.h>

#include "workstation/core/message_labels.h"

namespace tavo::shell {
namespace {

TEST(ProgramNameQueryTest, TelegramCarriesThePeripheralAndTheCharacterSum) {
    // '$' 36 + '0' 48 + '7' 55 + 'N' 78 + 'A' 65 + 'M' 77 = 359 = 0x167 -> 67
    EXPECT_EQ(ProgramNameQuery("07"), "$07NAM67\n");
    // with '5' 53 the sum is 357 = 0x165 -> 65
    EXPECT_EQ(ProgramNameQuery("5"), "$05NAM65\n");
    // an empty peripheral is 00: 36 + 48 + 48 + 220 = 352 = 0x160 -> 60
    EXPECT_EQ(ProgramNameQuery(""), "$00NAM60\n");
    // Only 07 enters the telegram, so the sum is the same as in the first case.
    EXPECT_EQ(ProgramNameQuery("107"), "$07NAM67\n") << "the last two characters";
}

TEST(ProgramNameQueryTest, EachCallQueuesOneEntryAtTheEnd) {
    core::TelegramLists lists;
    lists.AppendOneShot({"/0110xx;", "", "Ventana", false, "Ventana"});
    ASSERT_TRUE(QueueProgramNameQuery(lists, "07"));
    ASSERT_TRUE(QueueProgramNameQuery(lists, "07"));
    // Three additions lead to a size of 4, so the list holds one slot before the first of them;
    // the two queries are at 2 and 3.
    ASSERT_EQ(lists.OneShotQueue.size(), 4u);
    for (std::size_t i = 2; i < 4; ++i) {
        const core::TelegramEntry& entry = lists.OneShotQueue[i];
        EXPECT_EQ(entry.Telegram, "$07NAM67\n");
        EXPECT_EQ(entry.Origin, "NAME");
        EXPECT_EQ(entry.Reply, "");
        EXPECT_EQ(entry.Caption, "");
        EXPECT_FALSE(entry.NotMonitored);
    }
}

// Without a current controller the query would go to 00, which nobody is.
TEST(ProgramNameQueryTest, NoControllerNumberQueuesNothing) {
    // ProgramNameQuery would pad or cut some of these to two characters, so the queueing call has
    // to refuse them itself. A single digit is still accepted and padded, as the last check shows.
    for (const char* peripheral : {"", "7a", "107", " 7"}) {
        core::TelegramLists lists;
        const platform::Result queued = QueueProgramNameQuery(lists, peripheral);
        EXPECT_FALSE(queued) << peripheral;
        EXPECT_EQ(queued.key, core::MessageLabels::Shared().Text("LblPerifNoValido"));
        EXPECT_FALSE(lists.QueuePending());
    }
    core::TelegramLists lists;
    ASSERT_TRUE(QueueProgramNameQuery(lists, "5"));
    EXPECT_EQ(lists.OneShotQueue.back().Telegram, "$05NAM65\n");
}

}  // namespace
}  // namespace tavo::shell
