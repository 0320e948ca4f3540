#pragma once
// Starts a program of ours with this process's environment changed only
// where a test says, without a shell between.
#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tavo::testing_support {

// Starts `args` (program path, then its arguments) with this process's
// environment less `removed` and with `overrides` set. With
// `ownProcessGroup` the program leads a process group of its own, so that
// whatever it starts can be ended with it. Gives the process id, or -1 when
// it could not start.
pid_t SpawnWithEnvironment(const std::vector<std::string>& args, const std::map<std::string, std::string>& overrides,
                           const std::vector<std::string>& removed = {}, bool ownProcessGroup = false);

// A program started as above for one test, killed with the test when it
// still runs, so no test leaves a program behind.
class SpawnedProgram {
public:
    SpawnedProgram(const std::string& executable, const std::vector<std::string>& arguments,
                   const std::map<std::string, std::string>& overrides);
    ~SpawnedProgram();
    SpawnedProgram(const SpawnedProgram&) = delete;
    SpawnedProgram& operator=(const SpawnedProgram&) = delete;

    bool Started() const { return pid_ > 0 || ended_; }
    // Reaps it when it has ended.
    bool Running();
    // Waits up to `patience` for it to end; false when it still runs.
    bool WaitForEnd(std::chrono::milliseconds patience);
    // The wait status it ended with; -1 while it runs.
    int ExitStatus() const { return status_; }
    // Its exit code when it ended by itself; nothing while it runs or when
    // a signal ended it.
    std::optional<int> ExitCode() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int status_ = -1;
};

}  // namespace tavo::testing_support
