#pragma once
// Starts another program of the suite as its own process, by absolute path
// with an argument vector and never through a shell, and tells whether it is
// still running. The started program inherits this process's environment
// (its settings and shared-state folders) and nothing else that is open: our
// files and ports are opened close-on-exec.
#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::platform {

// The file to start for `name` in `folder`. Program names stored in settings
// may carry the ".exe" of the original platform; where no file has that
// name, the name without it is taken.
std::string ExecutableInFolder(const std::string& folder, const std::string& name);

class ProcessLauncher {
public:
    ProcessLauncher() = default;
    // A program still running is left running: it reports on its own.
    ~ProcessLauncher();
    ProcessLauncher(const ProcessLauncher&) = delete;
    ProcessLauncher& operator=(const ProcessLauncher&) = delete;

    // Starts `path` with `arguments` (the program name itself is added as
    // the first). A program that cannot be started fails with error 53
    // (file not found) or 75 (path/file access error), naming the path and
    // the system's reason.
    Result Start(const std::string& path, const std::vector<std::string>& arguments);

    // Whether the last started program is still running; a program that has
    // ended is reaped here.
    bool Running();
    // How it ended: true when it exited by itself with status 0.
    bool ExitedCleanly() const { return exitedCleanly_; }
    pid_t Pid() const { return pid_; }
    // A descriptor that becomes readable when the started program ends, for
    // an event loop to watch, so that an ended program is reaped at once
    // (by Running()) and never lingers as a zombie. -1 when no program runs
    // or the system offers no such descriptor.
    int EndNotice() const { return endNotice_; }

private:
    void CloseEndNotice();

    pid_t pid_ = -1;
    int endNotice_ = -1;
    bool exitedCleanly_ = false;
};

}  // namespace tavo::platform
