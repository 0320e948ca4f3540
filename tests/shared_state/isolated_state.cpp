#include "tests/shared_state/isolated_state.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace tavo::shared_state::testing {

IsolatedState::IsolatedState() {
    static std::atomic<int> counter{0};
    char folder[] = "/tmp/tavo-dll-test-XXXXXX";
    if (mkdtemp(folder) != nullptr) runtimeFolder_ = folder;
    name_ = "TavoDllTest-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

IsolatedState::~IsolatedState() {
    shm_unlink(ObjectName().c_str());
    std::error_code ignored;
    if (!runtimeFolder_.empty()) std::filesystem::remove_all(runtimeFolder_, ignored);
}

std::map<std::string, std::string> IsolatedState::Environment() const {
    return {{"XDG_RUNTIME_DIR", runtimeFolder_}, {"TAVO_SHARED_STATE_NAME", name_}};
}

void IsolatedState::Apply() const {
    for (const auto& [name, value] : Environment()) setenv(name.c_str(), value.c_str(), 1);
}

std::string IsolatedState::ObjectName() const { return "/" + name_ + "-" + std::to_string(geteuid()); }

std::string IsolatedState::UsersLockPath() const {
    return runtimeFolder_ + "/" + name_ + "-" + std::to_string(geteuid()) + ".users";
}

bool IsolatedState::ObjectExists() const {
    const int fd = shm_open(ObjectName().c_str(), O_RDONLY, 0);
    if (fd < 0) return false;
    close(fd);
    return true;
}

}  // namespace tavo::shared_state::testing
