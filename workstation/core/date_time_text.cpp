/*
 * Words a clock value in the machine's local time, as a stamp for display and as the name of a
 * day's recording file.
 */
#include "workstation/core/date_time_text.h"

#include <cstdio>
#include <ctime>

namespace tavo::core {
namespace {

std::tm LocalTime(std::chrono::system_clock::time_point when) {
    std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm tm{};
    // The reentrant form fills the caller's own struct, so calls from several threads share no
    // static buffer.
    localtime_r(&t, &tm);
    return tm;
}

}  // namespace

std::string DateTimeText(std::chrono::system_clock::time_point when) {
    std::tm tm = LocalTime(when);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                  tm.tm_year + 1900, tm.tm_hour, tm.tm_min, tm.tm_sec);
    return buf;
}

std::string DailyRecordingName(std::chrono::system_clock::time_point when) {
    std::tm tm = LocalTime(when);
    return std::to_string(tm.tm_year + 1900) + std::to_string(tm.tm_mon + 1) + std::to_string(tm.tm_mday) + ".LEC";
}

}  // namespace tavo::core
