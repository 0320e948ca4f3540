#pragma once
// The clock dialog's rules: the check of the typed date and time, the
// telegram that sets the controller's clock and the PC clock as fields.
#include <array>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace tavo::monitor {

// The boxes in the order they are checked.
enum class ClockBox { Hour, Minute, Second, Month, Day, Weekday, Year, Peripheral };

struct ClockTexts {
    std::string hour, minute, second, day, month, year, weekday;
};

// The days of a month of the year 2000 + `year` (the controller keeps two
// digits of the year).
int DaysInMonth(int month, int year);

// The first box that fails: hour 0-23, minute and second 0-59, month 1-12,
// day within the month of the typed year, weekday 0-6, then the year and
// the peripheral, which must be two digits like every field on the line.
std::optional<ClockBox> CheckClock(const ClockTexts& texts, std::string_view peripheral);

// "/" + peripheral + "9D" + second, minute, hour, day, month, year, weekday,
// with checksum and ";". Only for texts that passed the check.
std::string BuildClockSet(std::string_view peripheral, const ClockTexts& texts);

// The PC's local time as fields; the weekday counts from Monday (0), the
// same on every PC whatever its regional settings.
ClockTexts ClockFromPc(const std::tm& local);

}  // namespace tavo::monitor
