#pragma once
// A block name and runtime folder of one test's own, so parallel test runs
// and a real session of the same user never share a block with the test.
#include <map>
#include <string>

namespace tavo::shared_state::testing {

class IsolatedState {
public:
    IsolatedState();
    ~IsolatedState();  // removes the object if a test left it, and the folder
    IsolatedState(const IsolatedState&) = delete;
    IsolatedState& operator=(const IsolatedState&) = delete;

    // The variables a user of the library needs to land on this block.
    std::map<std::string, std::string> Environment() const;
    // Puts them into this process, for loading the library here.
    void Apply() const;

    const std::string& RuntimeFolder() const { return runtimeFolder_; }
    // "/<name>-<uid>", as shm_open takes it.
    std::string ObjectName() const;
    std::string UsersLockPath() const;
    bool ObjectExists() const;

private:
    std::string runtimeFolder_;
    std::string name_;
};

}  // namespace tavo::shared_state::testing
