#pragma once
// Where the about box finds the system-information program. This platform
// has no registry: the two places the program may be named are values of
// the workstation's settings store (an administrator sets them; nothing is
// installed there by default), read with the store's rules.
#include <optional>
#include <string>

#include "platform/settings_store.h"

namespace tavo::shell {

// The places, in the order they are asked.
inline constexpr const char* kSysInfoPathSection = "SysInfo";          // value "Path": the program itself
inline constexpr const char* kSysInfoPathValue = "Path";
inline constexpr const char* kSysInfoFolderSection = "SysInfoLocation";  // value "Folder": its folder
inline constexpr const char* kSysInfoFolderValue = "Folder";
inline constexpr const char* kSysInfoProgramName = "sysinfo";          // the program in that folder

// The message for every way the lookup or the start can fail.
inline constexpr const char* kSysInfoUnavailable = "System Information Is Unavailable At This Time";

// Reads one text value; false (and an empty value) when it is missing or
// empty.
bool GetKeyValue(const platform::SettingsStore& store, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal);

// The program's path: the first place when it is set (the second is then
// not asked), else the folder of the second place with the program's name
// when that file exists; nothing otherwise.
std::optional<std::string> SystemInformationProgram(const platform::SettingsStore& store);

}  // namespace tavo::shell
