// The simulated modem checked by an AT client that is not ours (gammu), so
// that our dialler and our modem cannot share one misreading of the commands.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/simulator/simulator.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that gammu runs
// with the test's own environment.
extern char** environ;

namespace tavo::simulator {
namespace {

struct GammuRun {
    // Stays -1 when gammu could not be started, and is also -1 when a signal ended it, so neither
    // case looks like an exit code of its own.
    int exitCode = -1;
    std::string output;
};

// gammu with the given arguments; its standard output and error together.
GammuRun Gammu(const std::string& config, std::vector<std::string> args) {
    // Must come before argv is filled: argv points into these strings, and an insertion afterwards
    // would move them.
    args.insert(args.begin(), {"gammu", "-c", config});
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    // Close-on-exec keeps the two pipe ends themselves out of gammu. The copies made by dup2 do
    // not carry the flag, so its output and error stay open.
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    pid_t pid = -1;
    GammuRun run;
    const int spawned = posix_spawnp(&pid, "gammu", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While the parent held a write end, read would not report the end of the output after gammu
    // exits.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        run.output = "gammu could not be started (scripts/install-deps installs it)";
        return run;
    }
    char buf[512];
    pollfd p {out[0], POLLIN, 0};
    // The 30 seconds limit each silence, not the whole run; a timeout makes poll return 0 and ends
    // the loop.
    while (poll(&p, 1, 30000) == 1) {
        const ssize_t n = read(out[0], buf, sizeof buf);
        if (n <= 0) break;
        run.output.append(buf, static_cast<std::size_t>(n));
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class ModemGammuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModemConfig modem;
        modem.pin = "2468";
        sim_.SetModem(modem);
        ASSERT_TRUE(sim_.AddController({}));
        ASSERT_TRUE(sim_.Start());
        // The tests run in a home folder of their own.
        config_ = (std::filesystem::temp_directory_path() / ("gammurc-" + std::to_string(getpid()))).string();
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before gammu reads it.
        std::ofstream(config_) << "[gammu]\ndevice = " << sim_.SlavePath() << "\nconnection = at\n";
    }
    void TearDown() override { std::filesystem::remove(config_); }

    Simulator sim_;
    std::string config_;
};

TEST_F(ModemGammuTest, OutsideClientReadsTheSimStateAndEntersThePin) {
    GammuRun status = Gammu(config_, {"getsecuritystatus"});
    ASSERT_EQ(status.exitCode, 0) << status.output;
    EXPECT_NE(status.output.find("Waiting for PIN"), std::string::npos) << status.output;

    // Every call starts a new gammu process, so the SIM state has to last in sim_ from one call to
    // the next. This wrong PIN must leave it still asking.
    GammuRun wrong = Gammu(config_, {"entersecuritycode", "PIN", "1111"});
    EXPECT_NE(wrong.exitCode, 0) << wrong.output;
    EXPECT_EQ(Gammu(config_, {"getsecuritystatus"}).output.find("Nothing to enter"), std::string::npos);

    GammuRun right = Gammu(config_, {"entersecuritycode", "PIN", "2468"});
    EXPECT_EQ(right.exitCode, 0) << right.output;
    GammuRun after = Gammu(config_, {"getsecuritystatus"});
    EXPECT_NE(after.output.find("Nothing to enter"), std::string::npos) << after.output;

    // Shows that gammu sent the PIN in quotes, the form the modem therefore had to accept above.
    bool quotedPinSeen = false;
    for (const LogEntry& e : sim_.Log()) quotedPinSeen = quotedPinSeen || e.telegram == "AT+CPIN=\"2468\"";
    EXPECT_TRUE(quotedPinSeen);
}

}  // namespace
}  // namespace tavo::simulator
