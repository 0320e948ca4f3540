/*
 * Checks the typed clock fields, joins them into the telegram that sets the clock, and turns the
 * PC time into the same two-digit texts. BuildClockSet joins its texts unchecked, so CheckClock
 * has to pass first. No state is kept between calls.
 */
#include "workstation/monitor/clock_set.h"

#include "protocol/telegram_checksum.h"
#include "protocol/value_encoding.h"
#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

bool TwoDigits(std::string_view text) {
    return text.size() == 2 && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string Two(int value) { return protocol::PadZeros(std::to_string(value), 2); }

}  // namespace

// A month outside 1-12 gives 0, which keeps the table index in range. Year 24 means 2024, so
// February has 29 days.
int DaysInMonth(int month, int year) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    const int fullYear = 2000 + year;
    const bool leap = (fullYear % 4 == 0 && fullYear % 100 != 0) || fullYear % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

std::optional<ClockBox> CheckClock(const ClockTexts& t, std::string_view peripheral) {
    struct Rule {
        ClockBox box;
        const std::string& text;
        long low, high;
    };
    const long month = LeadingNumber(t.month);
    // The day limit is worked out before any rule runs, even for a bad month. Month 13 gives the
    // day range 1 to 0, but Month stands earlier and is reported first.
    const Rule rules[] = {
        {ClockBox::Hour, t.hour, 0, 23},
        {ClockBox::Minute, t.minute, 0, 59},
        {ClockBox::Second, t.second, 0, 59},
        {ClockBox::Month, t.month, 1, 12},
        {ClockBox::Day, t.day, 1, DaysInMonth(static_cast<int>(month), static_cast<int>(LeadingNumber(t.year)))},
        {ClockBox::Weekday, t.weekday, 0, 6},
        {ClockBox::Year, t.year, 0, 99},
    };
    for (const Rule& r : rules) {
        const long value = LeadingNumber(r.text);
        if (!TwoDigits(r.text) || value < r.low || value > r.high) return r.box;
    }
    if (!IsPeripheral(peripheral)) return ClockBox::Peripheral;
    return std::nullopt;
}

std::string BuildClockSet(std::string_view peripheral, const ClockTexts& t) {
    std::string telegram = "/";
    telegram.append(peripheral).append("9D");
    // Seconds go first: Thursday 29 February 2024, 13:05:09, becomes 09051329022403.
    telegram += t.second + t.minute + t.hour + t.day + t.month + t.year + t.weekday;
    return protocol::AddChecksum16(telegram);
}

ClockTexts ClockFromPc(const std::tm& local) {
    ClockTexts t;
    t.year = Two(local.tm_year % 100);
    t.month = Two(local.tm_mon + 1);
    t.day = Two(local.tm_mday);
    // A tm may hold second 60 for a leap second, which CheckClock would refuse.
    t.second = Two(local.tm_sec > 59 ? 59 : local.tm_sec);
    t.minute = Two(local.tm_min);
    t.hour = Two(local.tm_hour);
    // tm_wday counts from Sunday: Sunday 0 becomes 6, Monday 1 becomes 0.
    t.weekday = Two((local.tm_wday + 6) % 7);
    return t;
}

}  // namespace tavo::monitor
