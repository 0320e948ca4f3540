#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavo::platform {
namespace {

Result LockFailure(const std::string& lockPath, int error) {
    return Result::Fail("Cannot lock " + lockPath + ": " + std::strerror(error), error, lockPath);
}

}  // namespace

Result WithFileLocked(const std::string& path, const std::function<Result()>& work) {
    const std::string lockPath = path + ".lock";
    const int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0600);
    if (fd < 0) return LockFailure(lockPath, errno);
    // flock belongs to the open file, not the process: two threads of one
    // program, each with its own open, wait on each other as well.
    while (::flock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        const int error = errno;
        ::close(fd);
        return LockFailure(lockPath, error);
    }
    Result result = work();
    ::close(fd);  // releases the lock
    return result;
}

}  // namespace tavo::platform
