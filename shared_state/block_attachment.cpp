#include "shared_state/block_attachment.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tavo::shared_state {
namespace {

constexpr char kDefaultName[] = "TavoDll";
constexpr std::size_t kMaxNameLength = 200;

// Plain data only: this outlives nothing and needs no destructor of its own,
// because the library's own destructor still reads it at unload.
struct Attachment {
    SharedState* block = nullptr;
    int usersFd = -1;
    pid_t owner = 0;
    // A file in the user's runtime folder, or else a POSIX shared-memory
    // name ("/<name>-<uid>") in the /dev/shm that every user shares.
    bool inRuntimeFolder = false;
    char objectName[4096] = {};
    char usersPath[4096] = {};
    char initPath[4096] = {};
};
Attachment attachment;

bool IsPlainName(const char* name) {
    const std::size_t length = std::strlen(name);
    if (length == 0 || length > kMaxNameLength) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = name[i];
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                           c == '-' || c == '_' || (c == '.' && i > 0);
        if (!plain) return false;
    }
    return true;
}

bool MakeNames() {
    const char* name = std::getenv("TAVO_SHARED_STATE_NAME");
    if (name == nullptr || !IsPlainName(name)) name = kDefaultName;
    // The runtime folder is the user's own: nobody else can take a name in
    // it first, as anyone can in /dev/shm and /tmp.
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    attachment.inRuntimeFolder = dir != nullptr && dir[0] == '/';
    if (!attachment.inRuntimeFolder) dir = "/tmp";
    const unsigned uid = geteuid();
    const auto fits = [](int written, std::size_t capacity) {
        return written > 0 && static_cast<std::size_t>(written) < capacity;
    };
    const int objectWritten =
        attachment.inRuntimeFolder
            ? std::snprintf(attachment.objectName, sizeof attachment.objectName, "%s/%s-%u", dir, name, uid)
            : std::snprintf(attachment.objectName, sizeof attachment.objectName, "/%s-%u", name, uid);
    return fits(objectWritten, sizeof attachment.objectName) &&
           fits(std::snprintf(attachment.usersPath, sizeof attachment.usersPath, "%s/%s-%u.users", dir, name, uid),
                sizeof attachment.usersPath) &&
           fits(std::snprintf(attachment.initPath, sizeof attachment.initPath, "%s/%s-%u.init", dir, name, uid),
                sizeof attachment.initPath);
}

// The lock files may sit in /tmp, where anyone can create a name first: only
// a regular file of our own, reached without a symbolic link, is trusted.
int OpenLockFile(const char* path) {
    const int fd = open(path, O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        close(fd);
        errno = EPERM;
        return -1;
    }
    return fd;
}

int OpenObject(int flags) {
    if (attachment.inRuntimeFolder) return open(attachment.objectName, flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    return shm_open(attachment.objectName, flags, 0600);
}

void RemoveObject() {
    if (attachment.inRuntimeFolder) {
        unlink(attachment.objectName);
    } else {
        shm_unlink(attachment.objectName);
    }
}

bool Lock(int fd, int operation) {
    while (flock(fd, operation) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

SharedState* Map(int fd) {
    void* memory = mmap(nullptr, sizeof(SharedState), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    const int mapError = errno;
    close(fd);
    errno = mapError;
    return memory == MAP_FAILED ? nullptr : static_cast<SharedState*>(memory);
}

// The first user starts from zeros even when a killed last user left its
// object behind: the old one goes, a new one is all zero by construction.
SharedState* CreateFreshBlock() {
    RemoveObject();
    const int fd = OpenObject(O_RDWR | O_CREAT | O_EXCL);
    if (fd < 0) return nullptr;
    if (ftruncate(fd, sizeof(SharedState)) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        return nullptr;
    }
    return Map(fd);
}

SharedState* OpenExistingBlock() {
    // Created when missing too: only someone removing it by hand gets here.
    const int fd = OpenObject(O_RDWR | O_CREAT);
    if (fd < 0) return nullptr;
    struct stat st {};
    int error = 0;
    if (fstat(fd, &st) != 0) {
        error = errno;
    } else if (!S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
        error = EPERM;
    } else if (st.st_size < static_cast<off_t>(sizeof(SharedState)) && ftruncate(fd, sizeof(SharedState)) != 0) {
        error = errno;
    }
    if (error != 0) {
        close(fd);
        errno = error;
        return nullptr;
    }
    return Map(fd);
}

SharedState* Refuse(const char* what, const char* path, int error) {
    std::fprintf(stderr,
                 "TavoDll: %s %s: %s; the shared state is private to this program, "
                 "which will not see the settings and results of the others\n",
                 what, path, std::strerror(error));
    return nullptr;
}

}  // namespace

SharedState* AttachSharedBlock() {
    if (attachment.block != nullptr) return attachment.block;
    if (!MakeNames()) return Refuse("cannot name the block for", "this user", ENAMETOOLONG);

    const int initFd = OpenLockFile(attachment.initPath);
    if (initFd < 0) return Refuse("cannot open", attachment.initPath, errno);
    if (!Lock(initFd, LOCK_EX)) {
        const int error = errno;
        close(initFd);
        return Refuse("cannot lock", attachment.initPath, error);
    }
    // Closing initFd releases the init lock on every path below.
    const int usersFd = OpenLockFile(attachment.usersPath);
    if (usersFd < 0) {
        const int error = errno;
        close(initFd);
        return Refuse("cannot open", attachment.usersPath, error);
    }
    const bool first = flock(usersFd, LOCK_EX | LOCK_NB) == 0;
    SharedState* block = first ? CreateFreshBlock() : OpenExistingBlock();
    int error = block == nullptr ? errno : 0;
    if (block != nullptr && !Lock(usersFd, LOCK_SH)) {
        error = errno;
        munmap(block, sizeof(SharedState));
        block = nullptr;
    }
    if (block == nullptr) {
        close(usersFd);
        close(initFd);
        return Refuse("cannot share", attachment.objectName, error);
    }
    attachment.block = block;
    attachment.usersFd = usersFd;
    attachment.owner = getpid();
    close(initFd);
    return block;
}

void DetachSharedBlock() {
    if (attachment.block == nullptr) return;
    munmap(attachment.block, sizeof(SharedState));
    attachment.block = nullptr;
    // A child forked without exec shares the parent's lock; it must neither
    // take it exclusively nor remove the parent's object.
    if (getpid() == attachment.owner) {
        const int initFd = OpenLockFile(attachment.initPath);
        // Without the init lock the object stays; the next first user replaces it.
        if (initFd >= 0 && Lock(initFd, LOCK_EX) && flock(attachment.usersFd, LOCK_EX | LOCK_NB) == 0) {
            RemoveObject();
        }
        close(attachment.usersFd);
        if (initFd >= 0) close(initFd);
    } else {
        close(attachment.usersFd);
    }
    attachment.usersFd = -1;
}

}  // namespace tavo::shared_state
