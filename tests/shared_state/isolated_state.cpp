/*
 * Gives a test a block name and a temporary runtime folder of its own, derives from them the paths
 * where the block and its lock files can lie, and deletes those paths again on destruction.
 * Environment() hands name and folder to child processes, while Apply() sets the same values in
 * this process.
 */
#include "tests/shared_state/isolated_state.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

namespace tavo::shared_state::testing {

IsolatedState::IsolatedState(BlockPlace place) : place_(place) {
    // The process id keeps test programs running at once apart and the counter the objects within
    // one, as in TavoDllTest-4711-0 and TavoDllTest-4711-1.
    static std::atomic<int> counter{0};
    char folder[] = "/tmp/tavo-dll-test-XXXXXX";
    if (mkdtemp(folder) != nullptr) runtimeFolder_ = folder;
    name_ = "TavoDllTest-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

IsolatedState::~IsolatedState() {
    std::error_code ignored;
    std::filesystem::remove(ObjectPath(), ignored);
    std::filesystem::remove(OtherPlacePath(), ignored);
    // Lock files in /tmp lie outside the runtime folder, so they are removed by name; those inside
    // it go with the folder below.
    for (const char* lock : {".users", ".init"}) {
        std::filesystem::remove("/tmp/" + UserName() + lock, ignored);
    }
    if (!runtimeFolder_.empty()) std::filesystem::remove_all(runtimeFolder_, ignored);
}

std::map<std::string, std::string> IsolatedState::Environment() const {
    // An empty runtime folder counts as none.
    return {{"XDG_RUNTIME_DIR", place_ == BlockPlace::RuntimeFolder ? runtimeFolder_ : ""},
            {"TAVO_SHARED_STATE_NAME", name_}};
}

void IsolatedState::Apply() const {
    for (const auto& [name, value] : Environment()) setenv(name.c_str(), value.c_str(), 1);
}

std::string IsolatedState::UserName() const { return name_ + "-" + std::to_string(geteuid()); }

std::string IsolatedState::LockFolder() const {
    return place_ == BlockPlace::RuntimeFolder ? runtimeFolder_ : "/tmp";
}

std::string IsolatedState::ObjectPath() const {
    return (place_ == BlockPlace::RuntimeFolder ? runtimeFolder_ : "/dev/shm") + "/" + UserName();
}

std::string IsolatedState::OtherPlacePath() const {
    return (place_ == BlockPlace::RuntimeFolder ? "/dev/shm" : runtimeFolder_) + "/" + UserName();
}

std::string IsolatedState::UsersLockPath() const { return LockFolder() + "/" + UserName() + ".users"; }

bool IsolatedState::ObjectExists() const { return std::filesystem::exists(ObjectPath()); }

}  // namespace tavo::shared_state::testing
