/*
 * Pins down how the clock texts are checked, turned into a telegram and filled from the PC's time.
 * CheckClock returns the first box that fails, or nothing when the texts can be sent.
 * BuildClockSet joins the same two-digit texts into the telegram, and ClockFromPc produces them
 * from a std::tm.
 */
#include "workstation/monitor/clock_set.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

ClockTexts Valid() { return {"13", "05", "09", "24", "12", "07", "01"}; }

// The digit pairs are summed as hexadecimal, so "13" adds 0x13, and only the low byte of the sum,
// 01, goes before the semicolon.
TEST(ClockSetTest, TheTelegramCarriesTheFieldsSecondFirst) {
    // 05 + 9D + 09 + 05 + 13 + 24 + 12 + 07 + 01 = 0x101
    EXPECT_EQ(BuildClockSet("05", Valid()), "/059D0905132412070101;");
}

TEST(ClockSetTest, TheFirstFailingBoxInCheckingOrder) {
    struct Case {
        void (*change)(ClockTexts&);
        std::optional<ClockBox> failing;
    };
    // The last row fails twice and expects Hour, so hour must be checked before minute. Weekday
    // "00" passes on the same date as "01": only its range counts, not whether it fits the date.
    const Case cases[] = {
        {[](ClockTexts& t) { t.hour = "23", t.minute = "59", t.second = "59"; }, std::nullopt},
        {[](ClockTexts& t) { t.hour = "24"; }, ClockBox::Hour},
        {[](ClockTexts& t) { t.minute = "60"; }, ClockBox::Minute},
        {[](ClockTexts& t) { t.second = "60"; }, ClockBox::Second},
        {[](ClockTexts& t) { t.month = "00"; }, ClockBox::Month},
        {[](ClockTexts& t) { t.month = "04", t.day = "31"; }, ClockBox::Day},
        // 29 February counts by the year typed: 2024 is a leap year, 2023 not.
        {[](ClockTexts& t) { t.month = "02", t.day = "29", t.year = "24"; }, std::nullopt},
        {[](ClockTexts& t) { t.month = "02", t.day = "29", t.year = "23"; }, ClockBox::Day},
        {[](ClockTexts& t) { t.weekday = "07"; }, ClockBox::Weekday},
        {[](ClockTexts& t) { t.weekday = "00"; }, std::nullopt},
        {[](ClockTexts& t) { t.year = "x7"; }, ClockBox::Year},
        {[](ClockTexts& t) { t.hour = "1a"; }, ClockBox::Hour},  // never sent as typed
        {[](ClockTexts& t) { t.month = "1"; }, ClockBox::Month},
        {[](ClockTexts& t) { t.hour = "24", t.minute = "60"; }, ClockBox::Hour},
    };
    for (const Case& c : cases) {
        ClockTexts texts = Valid();
        c.change(texts);
        EXPECT_EQ(CheckClock(texts, "05"), c.failing) << texts.hour << ":" << texts.minute << " " << texts.day << "/"
                                                      << texts.month << "/" << texts.year << " " << texts.weekday;
    }
}

TEST(ClockSetTest, ThePeripheralMustBeTwoDigits) {
    EXPECT_EQ(CheckClock(Valid(), "5"), ClockBox::Peripheral);
    EXPECT_EQ(CheckClock(Valid(), "5a"), ClockBox::Peripheral);
    EXPECT_EQ(CheckClock(Valid(), "05"), std::nullopt);
}

TEST(ClockSetTest, ThePcClockCountsWeekdaysFromMonday) {
    std::tm monday{};
    // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 must come out as "26" and "12".
    monday.tm_year = 126, monday.tm_mon = 11, monday.tm_mday = 14;  // 14/12/2026, a Monday
    monday.tm_hour = 8, monday.tm_min = 7, monday.tm_sec = 6, monday.tm_wday = 1;
    const ClockTexts t = ClockFromPc(monday);
    EXPECT_EQ(t.weekday, "00");
    EXPECT_EQ(t.year, "26");
    EXPECT_EQ(t.month, "12");
    EXPECT_EQ(t.day, "14");
    EXPECT_EQ(t.hour + t.minute + t.second, "080706");
    std::tm sunday = monday;
    // std::tm numbers Sunday 0, so simply subtracting one would give -1 instead of 06. The date
    // stays the 14th, which shows the weekday comes from tm_wday.
    sunday.tm_wday = 0;
    EXPECT_EQ(ClockFromPc(sunday).weekday, "06");
}

}  // namespace
}  // namespace tavo::monitor
