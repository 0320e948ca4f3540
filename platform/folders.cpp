/*
 * Finds the program's folders and does the path arithmetic around them. The system folder comes
 * from the environment or the settings and is created on request, while the program's folder and
 * name are both cut from the link /proc/self/exe. The path helpers work on text alone;
 * EnsureFolder is the one that changes the disk.
 */
#include "platform/folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/settings_store.h"

namespace tavo::platform {
namespace {

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

}  // namespace

std::string SystemFolder() {
    const char* configured = std::getenv("TAVO_SYSTEM_DIR");
    // A variable that is set but empty counts as not set.
    std::string folder = configured != nullptr && *configured != '\0'
                             ? WithoutTrailingSlash(configured)
                             : SettingsFolder();
    // A folder that cannot be created shows up later, when a file in it is
    // read or written, with a message that names that file.
    EnsureFolder(folder);
    return folder;
}

namespace {

// The running executable's path; empty when the system does not say.
std::string ExecutablePath() {
    std::string buffer(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    // readlink cuts a long path without an error and adds no terminator, so a completely filled
    // buffer is treated as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) >= buffer.size()) return {};
    buffer.resize(static_cast<std::size_t>(n));
    return buffer;
}

}  // namespace

std::string ProgramFolder() {
    const std::string executable = ExecutablePath();
    return executable.empty() ? "." : ParentFolder(executable);
}

std::string ProgramName(const std::string& fallback) {
    const std::string executable = ExecutablePath();
    if (executable.empty()) return fallback;
    return executable.substr(executable.rfind('/') + 1);
}

std::string NativePath(const std::string& storedPath) {
    std::string path = storedPath;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

// Slashes at the seam are merged: "a/" with "/b" gives "a/b", and "/" with "b" gives "/b". An
// empty name leaves the folder with a slash at its end.
std::string JoinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    std::string joined = WithoutTrailingSlash(folder);
    const auto nameStart = name.find_first_not_of('/');
    if (joined != "/") joined += '/';
    if (nameStart != std::string::npos) joined += name.substr(nameStart);
    return joined;
}

std::string ParentFolder(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

Result EnsureFolder(const std::string& folder) {
    std::size_t pos = 0;
    while (!folder.empty() && pos != std::string::npos) {
        // Searching from pos + 1 skips a leading slash: "/a/b" tries "/a", then, with pos at npos,
        // the whole path, which ends the loop.
        pos = folder.find('/', pos + 1);
        const std::string partial = folder.substr(0, pos);
        // Creating first and looking afterwards means a folder that another program makes in the
        // meantime still counts as success.
        if (::mkdir(partial.c_str(), 0777) == 0) continue;
        const int error = errno;
        struct stat info {};
        if (::stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) continue;
        // EEXIST here means that something other than a folder holds the name, which ENOTDIR says
        // more clearly.
        const int reason = error == EEXIST ? ENOTDIR : error;
        return Result::Fail("Cannot create folder " + partial + ": " + std::strerror(reason), reason, partial);
    }
    return Result::Ok();
}

}  // namespace tavo::platform
