#pragma once
// The ".LEC" recording of the line dialogue: one record per reply or bad
// reply, each field in double quotes as it stands, fields separated by ",",
// the record ended by CR LF. Records are appended, so what was recorded
// before stays whatever happens to a later write.
#include <chrono>
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::core {

// The file a record goes to: the chosen path, or, when none was chosen, the
// day's file in the program folder.
std::string RecordingPath(const std::string& chosenPath, const std::string& programFolder,
                          std::chrono::system_clock::time_point when);

std::string FormatRecord(const std::vector<std::string>& fields);

// Appends one record, creating the file when absent.
platform::Result AppendRecord(const std::string& path, const std::vector<std::string>& fields);

}  // namespace tavo::core
