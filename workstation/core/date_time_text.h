#pragma once
// Dates and times as the event log, the traces and the recordings show them.
#include <chrono>
#include <string>

namespace tavo::core {

// "dd/mm/yyyy hh:mm:ss" in local time.
std::string DateTimeText(std::chrono::system_clock::time_point when);
// The recording file name of a day: year, month and day without leading
// zeros, then ".LEC" (the 5th of January 2024 gives "202415.LEC").
std::string DailyRecordingName(std::chrono::system_clock::time_point when);

}  // namespace tavo::core
