/*
 * Looks up the system information program in two settings, the full path before the folder. A
 * stored path is converted to native form before use.
 */
#include "workstation/shell/system_information.h"

#include <sys/stat.h>

#include "platform/folders.h"

namespace tavo::shell {

bool GetKeyValue(const platform::SettingsStore& store, const std::string& keyName, const std::string& subKeyRef,
                 std::string& keyVal) {
    // The empty default makes a missing value and an empty one look the same.
    keyVal = store.GetString(keyName, subKeyRef, "");
    return !keyVal.empty();
}

std::optional<std::string> SystemInformationProgram(const platform::SettingsStore& store) {
    std::string value;
    // This path is returned without a check that the file exists, so the caller must still expect
    // the start to fail.
    if (GetKeyValue(store, kSysInfoPathSection, kSysInfoPathValue, value)) return platform::NativePath(value);
    if (!GetKeyValue(store, kSysInfoFolderSection, kSysInfoFolderValue, value)) return std::nullopt;
    const std::string program = platform::JoinPath(platform::NativePath(value), kSysInfoProgramName);
    struct stat info {};
    if (::stat(program.c_str(), &info) != 0) return std::nullopt;
    return program;
}

}  // namespace tavo::shell
