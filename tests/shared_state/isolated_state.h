#pragma once
// A block name and runtime folder of one test's own, so parallel test runs
// and a real session of the same user never share a block with the test.
#include <map>
#include <string>

namespace tavo::shared_state::testing {

// Where the library is to keep the block: in the user's runtime folder, or,
// for a user without one, in /dev/shm with its lock files in /tmp.
enum class BlockPlace { RuntimeFolder, SharedMemory };

class IsolatedState {
public:
    explicit IsolatedState(BlockPlace place = BlockPlace::RuntimeFolder);
    ~IsolatedState();  // removes the block and lock files a test left, and the folder
    IsolatedState(const IsolatedState&) = delete;
    IsolatedState& operator=(const IsolatedState&) = delete;

    // The variables a user of the library needs to land on this block.
    std::map<std::string, std::string> Environment() const;
    // Puts them into this process, for loading the library here.
    void Apply() const;

    const std::string& RuntimeFolder() const { return runtimeFolder_; }
    // Where the block of this place lies in the file system.
    std::string ObjectPath() const;
    // Where the block would lie in the other place.
    std::string OtherPlacePath() const;
    std::string UsersLockPath() const;
    bool ObjectExists() const;

private:
    BlockPlace place_;
    std::string runtimeFolder_;
    std::string name_;

    std::string UserName() const;  // "<name>-<uid>"
    std::string LockFolder() const;
};

}  // namespace tavo::shared_state::testing
