#pragma once
// One running tavo_dll_probe: a real process with the library loaded, driven
// line by line over pipes.
#include <sys/types.h>

#include <map>
#include <string>

namespace tavo::shared_state::testing {

class ProbeProcess {
public:
    // Starts the probe with these variables added to (or replacing those of)
    // this process's environment. Waits until the library is loaded.
    explicit ProbeProcess(const std::map<std::string, std::string>& environment);
    ~ProbeProcess();
    ProbeProcess(const ProbeProcess&) = delete;
    ProbeProcess& operator=(const ProbeProcess&) = delete;

    bool Running() const { return pid_ > 0; }
    // Sends one command and returns its one-line answer ("" when none came).
    std::string Ask(const std::string& command);
    // Ends input, so the probe exits normally and unloads the library.
    // Returns the exit status as waitpid gives it.
    int Close();
    // SIGKILL: the library gets no chance to unload.
    void Kill();

private:
    pid_t pid_ = -1;
    int toProbe_ = -1;
    int fromProbe_ = -1;
    std::string pending_;
};

}  // namespace tavo::shared_state::testing
