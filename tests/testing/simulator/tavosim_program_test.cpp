// tavosim as a program: started as a process, its first line is the path.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/serial_port.h"
#include "testing/simulator/reply_reader.h"

// POSIX leaves this declaration to the program. It is passed on so that the child runs with the
// environment of the test.
extern char** environ;

namespace tavo::simulator {
namespace {

// TAVO_BIN_DIR decides where tavosim is looked for. Without it, the folder of the running test
// executable is used, found through Linux's /proc.
std::string ProgramPath() {
    const char* dir = std::getenv("TAVO_BIN_DIR");
    const std::filesystem::path bin =
        dir != nullptr ? std::filesystem::path(dir) : std::filesystem::read_symlink("/proc/self/exe").parent_path();
    return (bin / "tavosim").string();
}

// The program with its standard input and output on pipes.
class Tavosim {
public:
    explicit Tavosim(std::vector<std::string> args) {
        int in[2], out[2];
        // Close-on-exec keeps the original pipe ends out of the child; the copies made on
        // descriptors 0 and 1 stay open. Without it the child would hold the writing end of its
        // own input and never see that input end.
        EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
        EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        args.insert(args.begin(), ProgramPath());
        args.push_back("--log");
        args.push_back("none");
        // The pointers lead into the strings of args, so they are collected only after the last
        // insertion: a later one could move the strings and leave argv dangling.
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        spawned_ = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) == 0;
        posix_spawn_file_actions_destroy(&actions);
        // The child's ends are closed here too. If out[1] stayed open, a read would not report end
        // of file once the child has gone.
        close(in[0]);
        close(out[1]);
        stdin_ = in[1];
        stdout_ = out[0];
    }
    ~Tavosim() {
        // At the end of its input it ends by itself, writing a sanitizer
        // report on its way out where there is one; it is killed only when
        // it does not end.
        CloseInput();
        // pid_ is -1 once the child has been reaped, so a test that already waited causes neither
        // a second wait nor a signal to a process number that may have been reused.
        if (pid_ > 0 && !EndsWithin(std::chrono::seconds(30))) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        close(stdout_);
    }
    // The first line of output, or "" when none came within two seconds.
    std::string FirstLine() {
        std::string line;
        char c = 0;
        // Reading byte by byte leaves whatever follows the newline in the pipe. The time limit
        // starts again for each byte, and end of file also ends the loop, giving what has come so
        // far.
        pollfd p {stdout_, POLLIN, 0};
        while (poll(&p, 1, 2000) == 1 && read(stdout_, &c, 1) == 1 && c != '\n') line += c;
        return line;
    }
    void Send(const std::string& text) { EXPECT_EQ(write(stdin_, text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    // Can be called repeatedly: the descriptor is forgotten after closing, so the destructor does
    // not close it again after a test did.
    void CloseInput() {
        if (stdin_ >= 0) close(stdin_);
        stdin_ = -1;
    }
    // Whether it ends, and is reaped, within `patience`.
    bool EndsWithin(std::chrono::seconds patience) {
        const auto deadline = std::chrono::steady_clock::now() + patience;
        // With WNOHANG, waitpid returns 0 while the child still runs, so the loop looks again
        // every 20 ms. The call that sees the end also reaps the child.
        while (waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        pid_ = -1;
        return true;
    }
    // Blocks without a time limit, so the caller must first have given the program a reason to
    // end. Death by a signal gives -1, which no exit status can equal.
    int Wait() {
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    pid_t Pid() const { return pid_; }
    bool Spawned() const { return spawned_; }

private:
    pid_t pid_ = -1;
    bool spawned_ = false;
    int stdin_ = -1;
    int stdout_ = -1;
};

TEST(TavosimProgramTest, PrintsItsPathFirstAndEndsAtEndOfInput) {
    Tavosim sim({"--controller", "12:72:23"});
    ASSERT_TRUE(sim.Spawned());
    const std::string path = sim.FirstLine();
    ASSERT_EQ(path.rfind("/dev/pts/", 0), 0u) << path;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(path, {}));
    std::string reply;
    // Peripheral "12" counts as 0x12: 12+10 = 0x22; 12+90+72+23+00 = 0x137.
    ASSERT_TRUE(Transact(port, "/121022;", reply));
    // Only the low two hex digits of the sum are sent, so 0x137 closes the reply as 37.
    EXPECT_EQ(reply, "/129072230037;");
    sim.CloseInput();
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(TavosimProgramTest, EndsOnTerminationSignal) {
    Tavosim sim({"--controller", "5:36"});
    // Waiting for the first line keeps the signal from arriving while the program is still
    // starting. Exit status 0 then shows that it handled the signal instead of dying from it.
    ASSERT_FALSE(sim.FirstLine().empty());
    kill(sim.Pid(), SIGTERM);
    EXPECT_EQ(sim.Wait(), 0);
}

TEST(TavosimProgramTest, FaultGivenOnTheCommandLineIsMade) {
    Tavosim sim({"--controller", "12:36", "--fault", "12:error"});
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(sim.FirstLine(), {}));
    std::string reply;
    ASSERT_TRUE(Transact(port, "/121022;", reply));
    EXPECT_EQ(reply, "/12FF11;");  // 0x12 + 0xFF = 0x111
}

TEST(TavosimProgramTest, ModemGivenOnTheCommandLineDialsAndDropsTheLineOnRequest) {
    Tavosim sim({"--controller", "5:36", "--modem-pin", "4321", "--modem-dial", "555=BUSY", "--modem-guard", "40"});
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(sim.FirstLine(), {}));
    std::string reply;
    // Echo and answer, up to the line end of the final result.
    auto command = [&](const std::string& text, const std::string& final) {
        // Each read adds one line to reply, and the loop stops as soon as the final result is
        // complete. The answer to AT+CPIN? takes four reads: echo, +CPIN line, empty line, OK. The
        // limit of six stops a wrong answer from looping on.
        reply.clear();
        EXPECT_TRUE(port.Write(text));
        for (int lines = 0; lines < 6 && !reply.ends_with(final + "\r\n"); ++lines)
            EXPECT_TRUE(ReadUntil(port, reply, '\n', std::chrono::milliseconds(1000)));
        return reply;
    };
    EXPECT_EQ(command("AT+CPIN?\r", "OK"), "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
    EXPECT_EQ(command("AT+CPIN=4321\r", "OK"), "AT+CPIN=4321\r\r\nOK\r\n");
    EXPECT_EQ(command("ATDT555\r", "BUSY"), "ATDT555\r\r\nBUSY\r\n");
    EXPECT_EQ(command("ATDT1\r", "CONNECT 9600"), "ATDT1\r\r\nCONNECT 9600\r\n");
    // Once connected, the same port carries controller telegrams. The checksum is 05+90+36+12+00 =
    // 0xDD.
    ASSERT_TRUE(Transact(port, "/051015;", reply = {}));
    EXPECT_EQ(reply, "/0590361200DD;");
    sim.Send("drop\n");
    reply.clear();
    // Two reads, because the message begins with a line end of its own.
    ASSERT_TRUE(ReadUntil(port, reply, '\n', std::chrono::milliseconds(1000)));
    ASSERT_TRUE(ReadUntil(port, reply, '\n', std::chrono::milliseconds(1000)));
    EXPECT_EQ(reply, "\r\nNO CARRIER\r\n");
}

TEST(TavosimProgramTest, RefusesAnUnknownModel) {
    Tavosim sim({"--controller", "5:99"});
    // The empty line means that no path was printed. Status 2 tells this refusal apart from a
    // normal end.
    EXPECT_EQ(sim.FirstLine(), "");
    EXPECT_EQ(sim.Wait(), 2);
}

}  // namespace
}  // namespace tavo::simulator
