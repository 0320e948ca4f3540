/*
 * Drives a SerialPort against a simulated controller at the other end of a pseudo-terminal, so
 * reads, writes and settings pass through a real terminal without hardware. The fixture starts the
 * simulator and opens its path, and a test may then make the replies silent or cut them into
 * pieces with pauses, which brings out the different time-out rules of Read. The telegram /051015;
 * and its reply of 14 characters serve in almost all exchanges. The last tests need no simulator
 * and look at how opening a device fails.
 */
#include "platform/serial_port.h"

#include <fcntl.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <thread>

#include "testing/simulator/reply_reader.h"
#include "testing/simulator/simulator.h"

namespace tavo::platform {
namespace {

using namespace std::chrono_literals;
using simulator::Transact;

class SerialPortTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The order matters: the controller is added before the simulator starts, and the port
        // opens the path of the running simulator. If a step fails, the test body is not run.
        ASSERT_TRUE(sim_.AddController({5, "36", "12", "0103", "DEMO", {}}));
        ASSERT_TRUE(sim_.Start());
        ASSERT_TRUE(port_.Open(sim_.SlavePath(), {}));
    }
    // A failed assertion in here leaves only this helper. The test that called it goes on, but is
    // marked as failed.
    void Fault(const simulator::Faults& f) { ASSERT_TRUE(sim_.SetFaults(5, f)); }

    simulator::Simulator sim_;
    // Declared after the simulator, so it is destroyed first and closes while the other end still
    // exists.
    SerialPort port_;
};

TEST_F(SerialPortTest, RequestGetsItsReply) {
    std::string reply;
    ASSERT_TRUE(Transact(port_, "/051015;", reply));
    EXPECT_EQ(reply, "/0590361200DD;");
    EXPECT_TRUE(port_.IsPseudoTerminal());
}

TEST_F(SerialPortTest, TimeOutWithoutReplyIsSuccessWithNothingRead) {
    simulator::Faults silent;
    silent.silent = true;
    Fault(silent);
    ASSERT_TRUE(port_.Write("/051015;"));
    std::string got;
    // The numbers are the most bytes to take, the milliseconds to wait for the first byte and the
    // milliseconds allowed between bytes. Silence is a success with empty text, which lets callers
    // tell it from a broken device.
    const Result r = port_.Read(got, 100, 150, 20);
    EXPECT_TRUE(r) << r.key;
    EXPECT_EQ(got, "");
}

// Without a wait the read takes what the queue holds, all of it, and an
// empty queue is no failure (a terminal reads 0 bytes then, as on hang-up).
TEST_F(SerialPortTest, TakingWhatIsThereReadsTheWholeQueueAndNothingAfter) {
    std::string got;
    EXPECT_TRUE(port_.Read(got, 100, 0));
    EXPECT_EQ(got, "");
    ASSERT_TRUE(port_.Write("/051015;"));
    // The next read does not wait, so the test itself waits until all 14 characters are queued,
    // for about a second at most.
    for (int i = 0; i < 200 && port_.InQueue() < 14; ++i) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(port_.Read(got, 100, 0));
    EXPECT_EQ(got, "/0590361200DD;");
    // The text from before is still in got. It must come out unchanged, since the queue is empty
    // and nothing may be added.
    const Result again = port_.Read(got, 100, 0);
    EXPECT_TRUE(again) << again.key;
    EXPECT_EQ(got, "/0590361200DD;");
}

TEST_F(SerialPortTest, InterCharacterTimeOutDecidesHowMuchOfAFragmentedReplyIsRead) {
    simulator::Faults pieces;
    pieces.fragmentSize = 4;
    // The reply comes as /059, 0361, 200D and D; with 150 ms between them. A limit below that ends
    // the read at a pause, and one above it spans them all.
    pieces.fragmentGap = 150ms;
    Fault(pieces);
    ASSERT_TRUE(port_.Write("/051015;"));
    std::string first;
    ASSERT_TRUE(port_.Read(first, 100, 2000, 0));
    EXPECT_EQ(first, "/059");  // the first piece only: nothing more is waited for
    std::string rest;
    // The 1000 ms allowed between bytes outlast each pause, so this one read collects the three
    // remaining pieces.
    ASSERT_TRUE(port_.Read(rest, 100, 2000, 1000));
    EXPECT_EQ(first + rest, "/0590361200DD;");
}

// With a minimum count the terminal lets a waiting reader sleep through the
// pieces until that many bytes are there; taking what is there still takes
// fewer; new settings and a minimum of 0 wake on any byte again.
TEST_F(SerialPortTest, ReadMinimumWakesAWaitingReadOnlyWhenThatManyBytesAreThere) {
    simulator::Faults pieces;
    pieces.fragmentSize = 4;
    pieces.fragmentGap = 100ms;
    const std::string reply = "/0590361200DD;";
    struct Case {
        const char* what;
        std::function<Result()> set;
        std::string firstRead;
    };
    // The cases build on each other, since they share one port. The first sets the minimum to 14
    // and the second takes it back to 0, so the third has to set it again before Configure has
    // anything to undo.
    const Case cases[] = {
        {"the reply's length", [&] { return port_.SetReadMinimum(reply.size()); }, reply},
        {"back to any byte", [&] { return port_.SetReadMinimum(0); }, "/059"},
        {"new settings", [&] {
             if (Result r = port_.SetReadMinimum(reply.size()); !r) return r;
             return port_.Configure({});
         }, "/059"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.set()) << c.what;
        Fault(pieces);
        ASSERT_TRUE(port_.Write("/051015;"));
        std::string got;
        // No time is allowed between bytes, so the read returns with whatever first woke it: all
        // 14 characters under the minimum, otherwise the first piece of 4.
        ASSERT_TRUE(port_.Read(got, 100, 5000, 0)) << c.what;
        EXPECT_EQ(got, c.firstRead) << c.what;
        // Read appends to got, so the rest joins the first part. When the whole reply is already
        // there, this call runs into its first-byte time-out, which is a success.
        ASSERT_TRUE(port_.Read(got, 100, 5000, 1000)) << c.what;
        EXPECT_EQ(got, reply) << c.what;
    }
    ASSERT_TRUE(port_.SetReadMinimum(reply.size()));
    ASSERT_TRUE(port_.Write("/051015;"));
    // Waits for the first piece only. The read that follows falls into the pause before the second
    // piece, so it must find something but not all 14 characters, although the minimum is 14.
    for (int i = 0; i < 200 && port_.InQueue() < 4; ++i) std::this_thread::sleep_for(1ms);
    std::string some;
    ASSERT_TRUE(port_.Read(some, 100, 0));
    EXPECT_FALSE(some.empty());
    EXPECT_LT(some.size(), reply.size());
}

TEST_F(SerialPortTest, WithoutInterCharacterLimitPausesDoNotEndTheRead) {
    simulator::Faults pieces;
    pieces.fragmentSize = 4;
    pieces.fragmentGap = 150ms;
    struct Case {
        const char* what;
        std::size_t maxBytes;
        // Tells Read whether the text so far is enough. It may be asked only once something has
        // arrived, because one of the cases calls back(), which needs a text that is not empty.
        SerialPort::ReadDone done;
        std::string expected;
    };
    // The first case has no such function, so only the limit of 14 bytes, the exact length of the
    // reply, can end it before the time-out. In the last case the text grows to 4 and then 8
    // characters, and at 8 the read stops with two pieces still to come.
    const Case cases[] = {
        {"until the bytes asked for have come", 14, {}, "/0590361200DD;"},
        {"until the caller has enough", 100, [](const std::string& out) { return out.back() == ';'; },
         "/0590361200DD;"},
        {"enough is looked at after every arrival", 100,
         [](const std::string& out) { return out.size() >= 8; }, "/0590361"},
    };
    for (const Case& c : cases) {
        Fault(pieces);
        ASSERT_TRUE(port_.Write("/051015;"));
        std::string got;
        ASSERT_TRUE(port_.Read(got, c.maxBytes, 5000, SerialPort::kNoInterCharLimit, c.done)) << c.what;
        EXPECT_EQ(got, c.expected) << c.what;
        // After 8 characters two pieces are outstanding, 150 ms apart, so 500 ms covers both. A
        // purge before they arrive would miss them, and they would turn up at the head of the next
        // case's reply.
        std::this_thread::sleep_for(500ms);  // the rest of the reply, if any, is let go
        ASSERT_TRUE(port_.Purge(true, true));
    }
}

TEST_F(SerialPortTest, WithoutInterCharacterLimitTheTimeOutBoundsTheWholeRead) {
    simulator::Faults pieces;
    pieces.fragmentSize = 4;
    // Much longer than the 600 ms given to the read, so the second piece cannot arrive in time
    // even on a slow machine.
    pieces.fragmentGap = 1500ms;
    Fault(pieces);
    ASSERT_TRUE(port_.Write("/051015;"));
    std::string got;
    // With no limit between bytes, the time-out is the only thing left to end this read. It ends
    // as a success with the part that came.
    ASSERT_TRUE(port_.Read(got, 100, 600, SerialPort::kNoInterCharLimit));
    // The first piece came at once; the second comes long after the time-out.
    EXPECT_EQ(got, "/059");
}

TEST_F(SerialPortTest, ReadStopsAtMaxBytes) {
    ASSERT_TRUE(port_.Write("/051015;"));
    std::string got;
    // The limit cuts the reply after 5 characters, although more arrive well within both
    // time-outs.
    ASSERT_TRUE(port_.Read(got, 5, 2000, 500));
    EXPECT_EQ(got, "/0590");
}

TEST_F(SerialPortTest, SecondOpenerIsRefusedUntilTheFirstCloses) {
    SerialPort second;
    // Refused although both objects belong to the same process, so two ports in one program cannot
    // share a line by mistake.
    const Result refused = second.Open(sim_.SlavePath(), {});
    EXPECT_FALSE(refused);
    EXPECT_EQ(refused.errorNumber, EBUSY);
    EXPECT_NE(refused.key.find(sim_.SlavePath()), std::string::npos) << refused.key;
    // Closing must give up the claim on the device, or the next open would still find it busy.
    port_.Close();
    EXPECT_TRUE(second.Open(sim_.SlavePath(), {}));
}

TEST_F(SerialPortTest, DeviceThatVanishesFailsReadsAndWritesWithoutHanging) {
    // Taken while the simulator runs, because the error messages are compared with it after the
    // stop.
    const std::string path = sim_.SlavePath();
    sim_.Stop();
    std::string got;
    for (int firstByteTimeoutMs : {-1, 0}) {  // no time limit: only the failure can end it; no wait
        // With -1 a missed hang-up would block for ever. With 0 the port has to tell a hang-up
        // from an empty queue, which the same call reports as a success while the device is there.
        const Result read = port_.Read(got, 10, firstByteTimeoutMs);
        EXPECT_FALSE(read) << firstByteTimeoutMs;
        EXPECT_EQ(read.errorNumber, EIO) << firstByteTimeoutMs;
        EXPECT_NE(read.key.find(path), std::string::npos) << read.key;
    }
    const Result write = port_.Write("/051015;", -1);
    EXPECT_FALSE(write);
    EXPECT_EQ(write.errorNumber, EIO);
    // (Reopening the path is not checked: another program may get the same pty number at once.)
}

TEST_F(SerialPortTest, PurgeDropsWhatWasWaiting) {
    ASSERT_TRUE(port_.Write("/051015;"));
    std::string reply;
    // One byte is enough to know that the reply is on its way. The short sleep lets more arrive,
    // so the purge has something to drop.
    ASSERT_TRUE(port_.Read(reply, 1, 2000));  // the reply has started to arrive
    std::this_thread::sleep_for(50ms);
    EXPECT_GT(port_.InQueue(), 0u);
    ASSERT_TRUE(port_.Purge(true, true));
    EXPECT_EQ(port_.InQueue(), 0u);
}

TEST_F(SerialPortTest, PurgeAfterADrainedWriteTakesNothingBackFromTheLine) {
    // A restart telegram is sent and the line purged at once: on a UART the
    // drained bytes are out; the pseudo-terminal must not lose them either.
    ASSERT_TRUE(port_.Write("/0511003D;"));
    // Returns once the written bytes have left the output queue, so the purge that follows should
    // find nothing of the telegram to discard.
    ASSERT_TRUE(port_.Drain());
    ASSERT_TRUE(port_.Purge(true, true));
    // The simulator works at its own pace, so the test waits for one log entry, up to two seconds,
    // before it looks at the first.
    ASSERT_TRUE(sim_.WaitForLog(1, 2s));
    EXPECT_EQ(sim_.Log()[0].telegram, "/0511003D;");
}

// A pseudo-terminal refuses what only a UART has; the port must still work.
TEST_F(SerialPortTest, UartOnlySettingsAreNoErrorOnAPseudoTerminal) {
    struct Case {
        const char* what;
        // In order: baud rate, parity letter, data bits, stop bits and flow control, where 3
        // stands for RTS/CTS together with Xon/Xoff.
        SerialSettings settings;
    };
    const Case table[] = {
        {"7 data bits, even parity", {9600, 'E', 7, 1, 0}},
        {"odd parity, 2 stop bits", {19200, 'O', 8, 2, 0}},
        {"mark parity", {9600, 'M', 7, 1, 0}},
        {"rate without a B-constant", {14400, 'N', 8, 1, 0}},
        {"56000", {56000, 'N', 8, 1, 0}},
        {"RTS/CTS and Xon/Xoff", {38400, 'E', 7, 1, 3}},
    };
    for (const Case& c : table) {
        const Result r = port_.Configure(c.settings);
        EXPECT_TRUE(r) << c.what << ": " << r.key;
        // The port reports the rate that was asked for, even where a pseudo-terminal has no real
        // line speed. The exchange below shows that the connection survived the change.
        EXPECT_EQ(port_.Settings().baud, c.settings.baud) << c.what;
        std::string reply;
        ASSERT_TRUE(Transact(port_, "/051015;", reply)) << c.what;
        EXPECT_EQ(reply, "/0590361200DD;") << c.what;
    }
    // A pseudo-terminal has no such control lines, so setting them must pass quietly as well.
    EXPECT_TRUE(port_.SetRts(false));
    EXPECT_TRUE(port_.SetDtr(false));
}

TEST_F(SerialPortTest, InvalidSettingsAreRefusedAndTheOldOnesKept) {
    // Each entry breaks one field and leaves the others valid: rate 0, parity X, 9 data bits, 3
    // stop bits, flow control 4.
    const SerialSettings bad[] = {{0, 'N', 8, 1, 0}, {9600, 'X', 8, 1, 0}, {9600, 'N', 9, 1, 0},
                                  {9600, 'N', 8, 3, 0}, {9600, 'N', 8, 1, 4}};
    for (const SerialSettings& s : bad) {
        const Result r = port_.Configure(s);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.errorNumber, EINVAL);
    }
    // This is the rate that came from the empty settings given to Open in SetUp.
    EXPECT_EQ(port_.Settings().baud, 9600u);
}

TEST(SerialPortOpenTest, MissingOrWrongDevicesGiveAMessageNamingThePath) {
    char file[] = "/tmp/serial-port-test-XXXXXX";
    // mkstemp writes the final name into the array, so it cannot be a constant string. Only the
    // name is needed afterwards, and the descriptor is closed at once.
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    close(fd);
    struct Case {
        std::string path;
        int error;
    };
    // The second path exists and can be opened, but an ordinary file is not a terminal, hence
    // ENOTTY and not ENOENT.
    const Case table[] = {{"/dev/no-such-serial-device", ENOENT}, {file, ENOTTY}};
    for (const Case& c : table) {
        SerialPort port;
        const Result r = port.Open(c.path, {});
        EXPECT_FALSE(r) << c.path;
        EXPECT_EQ(r.errorNumber, c.error) << c.path;
        EXPECT_NE(r.key.find(c.path), std::string::npos) << r.key;
        // A file that opened but proved to be no terminal must not leave the port half open.
        EXPECT_FALSE(port.IsOpen());
    }
    std::remove(file);
}

// Opens the path as an ordinary user: in a child that gives up root, since
// root opens every device.
Result OpenAsOrdinaryUser(const std::string& path) {
    if (geteuid() != 0) {
        SerialPort port;
        return port.Open(path, {});
    }
    // Giving up root cannot be undone, so it happens in a child process and the test program keeps
    // its rights. The pipe brings the outcome back as the error number, a blank and the message,
    // for example "13 " and the text for EACCES on Linux.
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return Result::Fail("pipe");
    const pid_t child = fork();
    if (child == 0) {
        close(pipeFds[0]);
        const uid_t nobody = 65534;
        // The user is changed last, because without root the process may no longer change its
        // groups. The extra groups are dropped first, since one of them might still grant access
        // to the device.
        if (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0) _exit(1);
        SerialPort port;
        const Result r = port.Open(path, {});
        const std::string text = std::to_string(r.errorNumber) + " " + r.key;
        [[maybe_unused]] const ssize_t n = write(pipeFds[1], text.data(), text.size());
        // _exit ends the child without running the exit handlers or flushing the buffers that it
        // inherited from the test program.
        _exit(0);
    }
    // The parent has to close its own writing end, or the loop below would never see the end of
    // the pipe and would wait for ever.
    close(pipeFds[1]);
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    // Collects the ended child so that it does not stay behind as a zombie.
    waitpid(child, nullptr, 0);
    // No blank means that the child ended before it could report. Otherwise the text is split at
    // the first blank only, since the message may hold more of them.
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return Result::Fail("the child could not give up root");
    return Result::Fail(text.substr(space + 1), std::stoi(text.substr(0, space)));
}

TEST(SerialPortOpenTest, DeviceWithoutPermissionNamesTheDialoutGroup) {
    char file[] = "/tmp/serial-port-test-XXXXXX";
    const int fd = mkstemp(file);
    ASSERT_GE(fd, 0);
    // Mode 0600 shuts out everyone but the owner, so a file made by root is closed to the child
    // that gave root up.
    fchmod(fd, 0600);
    close(fd);
    const Result r = OpenAsOrdinaryUser(file);
    std::remove(file);
    EXPECT_EQ(r.errorNumber, EACCES) << r.key;
    EXPECT_NE(r.key.find("dialout"), std::string::npos) << r.key;
    EXPECT_NE(r.key.find(file), std::string::npos) << r.key;
}

}  // namespace
}  // namespace tavo::platform
