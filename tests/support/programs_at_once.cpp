/*
 * Spawns the children in one pass and reaps them in a second, because waiting inside the first
 * loop would run them one after another.
 */
#include "tests/support/programs_at_once.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace tavo::testing_support {

std::vector<int> RunProgramsAtOnce(const std::vector<std::vector<std::string>>& commands) {
    std::vector<pid_t> started;
    for (std::vector<std::string> command : commands) {
        std::vector<char*> argv;
        for (std::string& argument : command) argv.push_back(argument.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        if (::posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) pid = -1;
        started.push_back(pid);
    }
    std::vector<int> codes;
    for (pid_t pid : started) {
        int status = 0;
        // A failed start keeps its place as -1, so codes line up with commands; waitpid given -1
        // would reap some other child.
        if (pid <= 0) {
            codes.push_back(-1);
            continue;
        }
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        codes.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    }
    return codes;
}

}  // namespace tavo::testing_support
