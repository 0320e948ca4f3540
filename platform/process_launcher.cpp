#include "platform/process_launcher.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/ascii_case.h"
#include "platform/folders.h"

extern char** environ;

namespace tavo::platform {
namespace {

constexpr int kErrFileNotFound = 53;
constexpr int kErrPathFileAccess = 75;

bool IsFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::string ExecutableInFolder(const std::string& folder, const std::string& name) {
    const std::string given = JoinPath(folder, NativePath(name));
    if (IsFile(given)) return given;
    if (name.size() > 4 && AsciiUpper(name.substr(name.size() - 4)) == ".EXE") {
        const std::string bare = given.substr(0, given.size() - 4);
        if (IsFile(bare)) return bare;
    }
    return given;
}

ProcessLauncher::~ProcessLauncher() {
    // Reap it if it has already ended; a running one is not ours to stop.
    if (pid_ > 0) (void)Running();
    CloseEndNotice();
}

void ProcessLauncher::CloseEndNotice() {
    if (endNotice_ >= 0) ::close(endNotice_);
    endNotice_ = -1;
}

Result ProcessLauncher::Start(const std::string& path, const std::vector<std::string>& arguments) {
    if (pid_ > 0) (void)Running();
    CloseEndNotice();
    pid_ = -1;
    exitedCleanly_ = false;
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (failed != 0) {
        const int number = failed == ENOENT || failed == ENOTDIR ? kErrFileNotFound : kErrPathFileAccess;
        return Result::Fail(path, number, std::strerror(failed));
    }
    pid_ = pid;
    // Opened before anyone can reap the child, so it names this program and
    // no later one with the same number. Close-on-exec by its nature.
    endNotice_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    return Result::Ok();
}

bool ProcessLauncher::Running() {
    if (pid_ <= 0) return false;
    int status = 0;
    const pid_t reaped = ::waitpid(pid_, &status, WNOHANG);
    if (reaped == 0) return true;
    if (reaped == pid_) exitedCleanly_ = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Reaped, or not our child any more (-1): either way it is gone.
    pid_ = -1;
    CloseEndNotice();
    return false;
}

}  // namespace tavo::platform
