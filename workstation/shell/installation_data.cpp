/*
 * Fills a folder with the named files it lacks, reading each one whole and writing it under the
 * same name. The first failure ends the run; files copied before it stay, and a later call passes
 * over them.
 */
#include "workstation/shell/installation_data.h"

#include <sys/stat.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"

namespace tavo::shell {

std::vector<std::string> SystemDataFiles() { return {"Tvisual30.INI", "TvisualDef.INI"}; }

platform::Result InstallMissingData(const std::string& from, const std::string& to,
                                    const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        const std::string target = platform::JoinPath(to, name);
        struct stat info {};
        // Anything of that name counts as present, even an empty file.
        if (::stat(target.c_str(), &info) == 0) continue;
        std::string bytes;
        platform::Result result = platform::ReadWholeFile(platform::JoinPath(from, name), bytes, platform::kSettingsFileLimit);
        if (result) result = platform::WriteFileAtomic(target, bytes);
        if (!result) return result;
    }
    return platform::Result::Ok();
}

}  // namespace tavo::shell
