/*
 * Checks the texts made from a time point, the day's file name and the date with time, in the UTC
 * zone.
 */
#include "workstation/core/date_time_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

namespace tavo::core {
namespace {

std::chrono::system_clock::time_point Utc(std::time_t t) { return std::chrono::system_clock::from_time_t(t); }

TEST(DailyRecordingName, WritesMonthAndDayWithoutLeadingZeros) {
    setenv("TZ", "UTC", 1);
    tzset();
    // 2024-01-05, 2024-11-01 and 2024-01-11 at noon UTC.
    EXPECT_EQ(DailyRecordingName(Utc(1704456000)), "202415.LEC");
    // 1 November and 11 January share a name: 11 then 1 and 1 then 11 both give 111.
    EXPECT_EQ(DailyRecordingName(Utc(1730462400)), "2024111.LEC");
    EXPECT_EQ(DailyRecordingName(Utc(1704974400)), "2024111.LEC");
    EXPECT_EQ(DateTimeText(Utc(1704459845)), "05/01/2024 13:04:05");
}

}  // namespace
}  // namespace tavo::core
