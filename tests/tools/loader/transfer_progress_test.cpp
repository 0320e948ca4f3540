/*
 * Feeds a TransferProgress made-up record indexes and clock times in milliseconds and checks each
 * update it hands back: the record number, the bar in thousandths and the time left. Start sets
 * the record count and the clock, Partial reports one index, counted from 0, and Final ends the
 * bar at 1000.
 */
#include "tools/loader/transfer_progress.h"

#include <gtest/gtest.h>

namespace tavo::loader {
namespace {

TEST(TransferProgressTest, FastTransferMovesTheBarOnlyWhenItLagsByMoreThanATenth) {
    TransferProgress progress;
    progress.Start(20, 0);
    std::vector<int> moved;
    for (int index = 1; index < 20; ++index) {
        const ProgressUpdate u = progress.Partial(index, index * 10);  // all within one second
        EXPECT_EQ(u.recordNumber, index + 1);
        EXPECT_EQ(u.recordCount, 20);
        if (u.permille) moved.push_back(*u.permille);
    }
    // Record n of 20 stands at 50n thousandths. Record 2 lags by 100, no more than a tenth, so
    // record 3 is the first to move the bar, to 150. Record 20 is again just 100 ahead of 900,
    // which leaves 1000 to Final.
    EXPECT_EQ(moved, (std::vector<int>{150, 300, 450, 600, 750, 900}));
    const ProgressUpdate last = progress.Final();
    EXPECT_EQ(last.recordNumber, 20);
    EXPECT_EQ(*last.permille, 1000);
}

TEST(TransferProgressTest, NeverPassesAllAndNeverDividesByNothing) {
    TransferProgress progress;
    progress.Start(3, 1000);
    // The same instant as the start, and no record since the clock restarted.
    ProgressUpdate u = progress.Partial(2, 1000);
    EXPECT_EQ(*u.permille, 1000);
    EXPECT_FALSE(u.timeLeft);
    u = progress.Partial(7, 5000);  // more acknowledgements than records
    EXPECT_EQ(u.recordNumber, 3);
    EXPECT_LE(progress.ShownPermille(), 1000);
    progress.RestartClock(6000, 2);
    u = progress.Partial(2, 8000);
    EXPECT_FALSE(u.timeLeft);
    TransferProgress empty;
    empty.Start(0, 0);
    EXPECT_FALSE(empty.Partial(0, 5000).permille);
}

TEST(TransferProgressTest, TimeLeftTurnsToMinutesAboveAMinute) {
    TransferProgress progress;
    progress.Start(1000, 0);
    // 100 records in 10 s: 10 a second; 899 left: 89.9 s.
    ProgressUpdate u = progress.Partial(100, 10000);
    ASSERT_TRUE(u.timeLeft);
    EXPECT_TRUE(u.timeLeft->minutes);
    EXPECT_EQ(u.timeLeft->first, 1);
    EXPECT_EQ(u.timeLeft->second, 29);
    // 500 records in 50 s: 499 left, 49.9 s.
    u = progress.Partial(500, 50000);
    ASSERT_TRUE(u.timeLeft);
    EXPECT_FALSE(u.timeLeft->minutes);
    EXPECT_EQ(u.timeLeft->first, 49);
}

}  // namespace
}  // namespace tavo::loader
