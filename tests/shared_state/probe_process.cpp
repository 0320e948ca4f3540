/*
 * Starts the probe program with two pipes as its stdin and stdout and trades text lines with it.
 * The constructor asks a first question to wait for the library, and Ask() then writes one command
 * and reads up to the next newline. Close() ends the input and waits for a normal exit, Kill()
 * ends the child by signal. A positive pid_ marks a child not yet waited for; both ways out set it
 * to -1, so it is reaped once.
 */
#include "tests/shared_state/probe_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

extern char** environ;

namespace tavo::shared_state::testing {
namespace {

constexpr int kAnswerTimeoutMs = 10000;

std::vector<std::string> MergedEnvironment(const std::map<std::string, std::string>& overrides) {
    std::vector<std::string> merged;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        // An inherited variable that is overridden is left out, since a name listed twice would
        // leave open which value counts.
        if (overrides.count(variable.substr(0, variable.find('='))) == 0) merged.push_back(variable);
    }
    for (const auto& [name, value] : overrides) merged.push_back(name + "=" + value);
    return merged;
}

}  // namespace

ProbeProcess::ProbeProcess(const std::map<std::string, std::string>& environment) {
    int input[2];
    int output[2];
    // Close-on-exec keeps these ends out of other probes started later: a copy of the write end
    // held there would keep this probe's input open after Close(). The dup2 copies made for the
    // child do not carry the flag.
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);

    std::vector<std::string> variables = MergedEnvironment(environment);
    std::vector<char*> envp;
    // These pointers reach into the strings of `variables`, which must stay unchanged until the
    // spawn.
    for (std::string& variable : variables) envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string program = TAVO_DLL_PROBE_PATH;
    char* argv[] = {program.data(), nullptr};

    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The child has its own copies. Were output[1] kept open here, reading would never meet end of
    // file after the child exits.
    close(input[0]);
    close(output[1]);
    toProbe_ = input[1];
    fromProbe_ = output[0];
    if (spawned != 0) return;
    pid_ = pid;
    // The library attaches before main runs: the first answer means it is in.
    Ask("get Monitor");
}

ProbeProcess::~ProbeProcess() {
    if (Running()) Kill();
    if (toProbe_ >= 0) close(toProbe_);
    if (fromProbe_ >= 0) close(fromProbe_);
}

std::string ProbeProcess::Ask(const std::string& command) {
    if (!Running()) return "";
    const std::string line = command + "\n";
    if (write(toProbe_, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return "";
    for (;;) {
        const auto end = pending_.find('\n');
        if (end != std::string::npos) {
            std::string answer = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return answer;
        }
        pollfd ready{fromProbe_, POLLIN, 0};
        if (poll(&ready, 1, kAnswerTimeoutMs) <= 0) return "";
        char chunk[512];
        const ssize_t n = read(fromProbe_, chunk, sizeof chunk);
        if (n <= 0) return "";
        // One read may bring part of an answer or more than one; bytes after the newline stay in
        // pending_ for the next call.
        pending_.append(chunk, static_cast<std::size_t>(n));
    }
}

int ProbeProcess::Close() {
    if (!Running()) return -1;
    close(toProbe_);
    toProbe_ = -1;
    // Its output ends when it has exited; one stuck in the library is killed
    // so that the test fails instead of hanging.
    for (;;) {
        pollfd ready{fromProbe_, POLLIN, 0};
        char chunk[512];
        if (poll(&ready, 1, kAnswerTimeoutMs) <= 0) {
            Kill();
            return -1;
        }
        if (read(fromProbe_, chunk, sizeof chunk) <= 0) break;
    }
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
}

void ProbeProcess::Kill() {
    if (!Running()) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
}

}  // namespace tavo::shared_state::testing
