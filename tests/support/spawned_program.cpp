/*
 * Builds an environment and an argument list for posix_spawn, and ties a child started that way to
 * an object's lifetime. The process id and the wait status are the state its methods share:
 * Running() reaps without blocking, and WaitForEnd() polls it. ExitCode() only reads what
 * Running() stored, so one of those two must have seen the end first.
 */
#include "tests/support/spawned_program.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace tavo::testing_support {

pid_t SpawnWithEnvironment(const std::vector<std::string>& args, const std::map<std::string, std::string>& overrides,
                           const std::vector<std::string>& removed, bool ownProcessGroup) {
    std::map<std::string, std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string::npos) environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    // Removal comes before the overrides, so a name given in both ends up set.
    for (const std::string& name : removed) environment.erase(name);
    for (const auto& [name, value] : overrides) environment[name] = value;
    std::vector<std::string> texts;
    for (const auto& [name, value] : environment) texts.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& text : texts) envp.push_back(text.data());
    envp.push_back(nullptr);
    std::vector<std::string> arguments = args;
    std::vector<char*> argv;
    for (std::string& arg : arguments) argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The closing null pointer is already in argv, so fewer than two entries means no program was
    // given.
    if (argv.size() < 2) return -1;

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownProcessGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        // Group 0 asks for a new group whose id is the child's own process id.
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attributes);
    return pid;
}

SpawnedProgram::SpawnedProgram(const std::string& executable, const std::vector<std::string>& arguments,
                               const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> args{executable};
    args.insert(args.end(), arguments.begin(), arguments.end());
    pid_ = SpawnWithEnvironment(args, overrides);
}

SpawnedProgram::~SpawnedProgram() {
    // A child already reaped or not started leaves pid_ at -1, and kill(-1) would signal every
    // process this user may signal.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool SpawnedProgram::Running() {
    if (pid_ <= 0) return false;
    if (::waitpid(pid_, &status_, WNOHANG) != pid_) return true;
    // Forgetting the id keeps the destructor off a number the system may have reused; ended_ keeps
    // Started() true.
    pid_ = -1;
    ended_ = true;
    return false;
}

bool SpawnedProgram::WaitForEnd(std::chrono::milliseconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (Running()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

std::optional<int> SpawnedProgram::ExitCode() const {
    if (!ended_ || !WIFEXITED(status_)) return std::nullopt;
    return WEXITSTATUS(status_);
}

}  // namespace tavo::testing_support
