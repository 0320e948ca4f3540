#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/folders.h"

namespace tavo::platform {
namespace {

Result SystemFailure(const std::string& what, const std::string& path, int error) {
    return Result::Fail(what + " " + path + ": " + std::strerror(error), error, path);
}

// Without a reliable way to read the umask from a thread (umask() sets it
// too), take it from the kernel's view of this process.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    return 022;
}

Result WriteAll(int fd, std::string_view bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return SystemFailure("Cannot write", path, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return Result::Ok();
}

// The rename is only durable once the folder entry is on disk; a folder
// that cannot be synced does not undo a write that already succeeded.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A link is followed, so the file it names is replaced and the link stays.
std::string WriteTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return path;
    std::string target = resolved;
    std::free(resolved);
    return target;
}

// Checked twice: by name, so that a FIFO or a device is never opened at all,
// and on the opened file, in case the name was swapped in between. The open
// cannot block: a FIFO that appeared meanwhile opens at once without a writer.
Result CheckRegular(const std::string& path, const struct stat& info, std::size_t maxBytes) {
    if (S_ISDIR(info.st_mode)) return SystemFailure("Cannot read", path, EISDIR);
    if (!S_ISREG(info.st_mode)) return Result::Fail("Cannot read " + path + ": not a regular file", EINVAL, path);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) return SystemFailure("Cannot read", path, EFBIG);
    return Result::Ok();
}

}  // namespace

Result ReplaceFileAtomic(const std::string& requestedPath, const FileFiller& fill) {
    if (requestedPath.empty()) return Result::Fail("Cannot write a file without a name", 0, requestedPath);
    const std::string path = WriteTarget(requestedPath);
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return SystemFailure("Cannot write", path, errno);

    struct stat existing {};
    const mode_t mode = ::stat(path.c_str(), &existing) == 0 ? (existing.st_mode & 07777)
                                                              : (0666 & ~CurrentUmask());
    Result result = Result::Ok();
    if (::fchmod(fd, mode) != 0) result = SystemFailure("Cannot write", path, errno);
    if (result) result = fill(fd, temp);
    if (result && ::fsync(fd) != 0) result = SystemFailure("Cannot write", path, errno);
    if (::close(fd) != 0 && result) result = SystemFailure("Cannot write", path, errno);
    if (result && ::rename(temp.c_str(), path.c_str()) != 0) {
        result = SystemFailure("Cannot replace", path, errno);
    }
    if (!result) {
        ::unlink(temp.c_str());
        return result;
    }
    SyncFolder(ParentFolder(path));
    return result;
}

Result WriteFileAtomic(const std::string& requestedPath, std::string_view bytes) {
    return ReplaceFileAtomic(requestedPath, [&](int fd, const std::string&) {
        return WriteAll(fd, bytes, requestedPath);
    });
}

Result WriteToDescriptor(int fd, std::string_view bytes, const std::string& path) { return WriteAll(fd, bytes, path); }

Result ReadWholeFile(const std::string& path, std::string& bytes, std::size_t maxBytes) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return SystemFailure("Cannot read", path, errno);
    if (Result kind = CheckRegular(path, info, maxBytes); !kind) return kind;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return SystemFailure("Cannot read", path, errno);
    Result result = ::fstat(fd, &info) == 0 ? CheckRegular(path, info, maxBytes) : SystemFailure("Cannot read", path, errno);
    std::string content;
    if (result) content.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (result) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno != EINTR) result = SystemFailure("Cannot read", path, errno);
            continue;
        }
        // A file still growing while it is read stops at the limit too.
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
            result = SystemFailure("Cannot read", path, EFBIG);
        } else {
            content.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(fd);
    if (result) bytes = std::move(content);
    return result;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        std::size_t stop = end == std::string_view::npos ? text.size() : end;
        std::size_t contentEnd = stop;
        if (end != std::string_view::npos && contentEnd > start && text[contentEnd - 1] == '\r') --contentEnd;
        lines.emplace_back(text.substr(start, contentEnd - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace tavo::platform
