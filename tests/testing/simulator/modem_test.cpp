// The simulated modem as a state machine with the time handed in, and then
// on the line: through the real serial port, with the controllers behind it.
#include "testing/simulator/modem.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/serial_port.h"
#include "testing/simulator/reply_reader.h"
#include "testing/simulator/simulator.h"

namespace tavo::simulator {
namespace {

using namespace std::chrono_literals;
using TimePoint = Modem::TimePoint;

// A fixed instant from which the state machine tests count, so they neither read the clock nor
// sleep.
const TimePoint kT0 = TimePoint() + 1h;

// A result is framed by a line end on both sides, so two results in a row have an empty line
// between them.
std::string Final(const std::string& result) { return "\r\n" + result + "\r\n"; }

// Echo off, so that each answer is the modem's own text alone.
Modem QuietModem(ModemConfig config = {}) {
    Modem modem(std::move(config), kT0);
    // This line is still echoed, as echo goes off after it; its output is dropped here so that
    // callers do not see it.
    modem.Receive("ATE0\r", kT0);
    return modem;
}

TEST(ModemTest, AnswersCommandLinesAndEchoesThemUntilToldNot) {
    Modem modem({}, kT0);
    EXPECT_EQ(modem.Receive("AT\r", kT0).toLine, "AT\r" + Final("OK"));
    EXPECT_EQ(modem.Receive("ATE0\r", kT0).toLine, "ATE0\r" + Final("OK"));
    // Lower case, spaces, several commands on one line and a line feed after the carriage return
    // are all taken, with one OK for the whole line.
    EXPECT_EQ(modem.Receive("at&f v1 x4 s0=0\r\n", kT0).toLine, Final("OK"));
    EXPECT_EQ(modem.Receive("ATW9\r", kT0).toLine, Final("ERROR"));
    // A line without "AT" is no command at all.
    EXPECT_EQ(modem.Receive("hello\r", kT0).toLine, "");
    // The command starts at "AT", also after a "+++" sent while no call is up.
    EXPECT_EQ(modem.Receive("+++", kT0).toLine, "");
    // The three pluses are still in front of this text when the carriage return arrives, and must
    // not spoil the command.
    EXPECT_EQ(modem.Receive("ATH\r", kT0).toLine, Final("OK"));
    ASSERT_EQ(modem.Receive("ATZ\r", kT0).commands, std::vector<std::string>{"ATZ"});
    EXPECT_EQ(modem.Receive("AT\r", kT0).toLine, "AT\r" + Final("OK"));  // ATZ brought the echo back
}

TEST(ModemTest, DialGivesTheResultSetForTheNumber) {
    struct Case {
        const char* dial;
        const char* result;
        bool lineUp;
    };
    ModemConfig config;
    // Numbers in this table get their stated result; the last case dials one that is not in it and
    // is connected.
    config.dialResults = {{"111", "BUSY"}, {"222", "NO ANSWER"}, {"333", "NO DIALTONE"}, {"444", "NO CARRIER"},
                          {"555", "ERROR"}};
    const Case cases[] = {
        {"ATDT111\r", "BUSY", false},          {"ATDP222\r", "NO ANSWER", false},
        {"ATD333\r", "NO DIALTONE", false},    {"ATDT444\r", "NO CARRIER", false},
        {"ATDT555\r", "ERROR", false},         {"ATDT 0 12-34\r", "CONNECT 9600", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dial);
        // A fresh modem for each case, so that a call left up by one cannot affect the next.
        Modem modem = QuietModem(config);
        EXPECT_EQ(modem.Receive(c.dial, kT0).toLine, Final(c.result));
        EXPECT_EQ(modem.LineUp(), c.lineUp);
        EXPECT_EQ(modem.Online(), c.lineUp);
    }
}

TEST(ModemTest, ResultComesAfterTheAnswerDelayAndAnyCharacterAbandonsTheDial) {
    ModemConfig config;
    config.answerDelay = 800ms;
    Modem modem = QuietModem(config);
    EXPECT_EQ(modem.Receive("ATDT123\r", kT0).toLine, "");
    // NextDeadline tells the caller when to call Tick next. The result is due at exactly that
    // instant: nothing at 799 ms, CONNECT at 800 ms.
    ASSERT_TRUE(modem.NextDeadline());
    EXPECT_EQ(*modem.NextDeadline(), kT0 + 800ms);
    EXPECT_EQ(modem.Tick(kT0 + 799ms).toLine, "");
    EXPECT_EQ(modem.Tick(kT0 + 800ms).toLine, Final("CONNECT 9600"));
    EXPECT_EQ(modem.LastDialled(), "123");

    Modem abandoned = QuietModem(config);
    abandoned.Receive("ATDT123\r", kT0);
    // A single character, whatever it is, ends the dial at once and cancels the pending result, so
    // the Tick past the 800 ms stays silent.
    EXPECT_EQ(abandoned.Receive("+", kT0 + 100ms).toLine, Final("NO CARRIER"));
    EXPECT_FALSE(abandoned.LineUp());
    EXPECT_EQ(abandoned.Tick(kT0 + 900ms).toLine, "");  // no late CONNECT
}

TEST(ModemTest, NumberThatNeverAnswersLeavesTheModemDialling) {
    ModemConfig config;
    config.dialResults = {{"999", ""}};
    Modem modem = QuietModem(config);
    EXPECT_EQ(modem.Receive("ATDT999\r", kT0).toLine, "");
    // With no deadline set, the passing of time cannot end this dial; it takes a character from
    // the line, here a bare carriage return.
    EXPECT_FALSE(modem.NextDeadline());
    EXPECT_EQ(modem.Tick(kT0 + 1h).toLine, "");
    EXPECT_EQ(modem.Receive("\r", kT0 + 1h).toLine, Final("NO CARRIER"));
}

TEST(ModemTest, EscapeNeedsTheGuardTimeBeforeAndAfter) {
    ModemConfig config;
    config.guardTime = 100ms;
    Modem modem = QuietModem(config);
    modem.Receive("ATD1\r", kT0);
    ASSERT_TRUE(modem.Online());

    // Too soon after the connect: the pluses are data.
    Modem::Output early = modem.Receive("+++", kT0 + 50ms);
    // Only 50 ms have passed since the connect, less than the guard time of 100 ms, so the pluses
    // go straight to the bus.
    EXPECT_EQ(early.toLine, "");
    EXPECT_EQ(early.toBus, "+++");

    // Silence, three pluses, and a byte inside the closing guard time: data.
    EXPECT_EQ(modem.Receive("+++", kT0 + 200ms).toBus, "");
    // At 200 ms the pluses came after 150 ms of silence and were held back. The slash follows 50
    // ms later, too soon, so they are released ahead of it and the bus gets all four bytes in
    // order.
    EXPECT_EQ(modem.Receive("/", kT0 + 250ms).toBus, "+++/");
    EXPECT_TRUE(modem.Online());

    // Silence, pluses, silence: command mode with the line still up.
    EXPECT_EQ(modem.Receive("+++", kT0 + 400ms).toLine, "");
    // The closing guard time runs from the last plus: 400 + 100 = 500 ms. Until then the modem is
    // still online.
    EXPECT_EQ(*modem.NextDeadline(), kT0 + 500ms);
    EXPECT_EQ(modem.Tick(kT0 + 499ms).toLine, "");
    EXPECT_EQ(modem.Tick(kT0 + 500ms).toLine, Final("OK"));
    EXPECT_FALSE(modem.Online());
    EXPECT_TRUE(modem.LineUp());
    // ATO goes back to the call that was kept up, without dialling again.
    EXPECT_EQ(modem.Receive("ATO\r", kT0 + 600ms).toLine, Final("CONNECT 9600"));
    EXPECT_TRUE(modem.Online());
}

TEST(ModemTest, PlusesSpreadWiderThanTheGuardTimeAreData) {
    ModemConfig config;
    config.guardTime = 100ms;
    Modem modem = QuietModem(config);
    modem.Receive("ATD1\r", kT0);
    EXPECT_EQ(modem.Receive("+", kT0 + 200ms).toBus, "");
    // One plus after enough silence is held back as a possible escape. When the guard time ends
    // without the other two, Tick has to release it, or the byte would be lost to the bus.
    EXPECT_EQ(modem.Tick(kT0 + 300ms).toBus, "+");
    EXPECT_TRUE(modem.Online());
}

TEST(ModemTest, HangUpAfterEscapeEndsTheCall) {
    ModemConfig config;
    config.guardTime = 20ms;
    Modem modem = QuietModem(config);
    modem.Receive("ATD1\r", kT0);
    modem.Receive("+++", kT0 + 50ms);
    // The escape is completed by Tick and not by Receive: pluses at 50 ms plus a guard time of 20
    // ms make 70 ms. Without this call ATH would come while still online.
    modem.Tick(kT0 + 70ms);
    EXPECT_EQ(modem.Receive("ATH\r", kT0 + 100ms).toLine, Final("OK"));
    EXPECT_FALSE(modem.LineUp());
    EXPECT_EQ(modem.Receive("ATO\r", kT0 + 120ms).toLine, Final("NO CARRIER"));
    // S12 sets the guard time in fiftieths of a second.
    EXPECT_EQ(modem.Receive("ATS12=5\r", kT0).toLine, Final("OK"));
    // The query answers with the number as a result of its own, then OK. The 5 stands for 5/50 of
    // a second, or 100 ms.
    EXPECT_EQ(modem.Receive("ATS12?\r", kT0).toLine, Final("5") + Final("OK"));
}

TEST(ModemTest, DroppedLineSaysNoCarrierOnce) {
    Modem modem = QuietModem();
    // With no call up there is nothing to report, so dropping the line is silent both before the
    // call and after the first drop.
    EXPECT_TRUE(modem.DropLine().toLine.empty());
    modem.Receive("ATD1\r", kT0);
    EXPECT_EQ(modem.DropLine().toLine, Final("NO CARRIER"));
    EXPECT_FALSE(modem.LineUp());
    EXPECT_FALSE(modem.Online());
    EXPECT_TRUE(modem.DropLine().toLine.empty());
}

TEST(ModemTest, SimAsksForItsPinThenItsPukAfterThreeWrongOnes) {
    ModemConfig config;
    config.pin = "4321";
    Modem modem = QuietModem(config);
    EXPECT_EQ(modem.Receive("AT+CPIN?\r", kT0).toLine, Final("+CPIN: SIM PIN") + Final("OK"));
    EXPECT_EQ(modem.Receive("ATD1\r", kT0).toLine, Final("ERROR"));  // no call without the PIN
    // From here errors carry a number in place of the plain ERROR: the same refused dial now gives
    // 11, and a wrong PIN gives 16.
    EXPECT_EQ(modem.Receive("AT+CMEE=1\r", kT0).toLine, Final("OK"));
    EXPECT_EQ(modem.Receive("ATD1\r", kT0).toLine, Final("+CME ERROR: 11"));
    EXPECT_EQ(modem.Receive("AT+CPIN=1111\r", kT0).toLine, Final("+CME ERROR: 16"));
    EXPECT_EQ(modem.Receive("AT+CPIN=\"2222\"\r", kT0).toLine, Final("+CME ERROR: 16"));
    EXPECT_EQ(modem.SimState(), "SIM PIN");
    // The third wrong PIN gets the same answer as the first two; the change to the PUK shows in
    // the next query. From then on even the right PIN is refused.
    EXPECT_EQ(modem.Receive("AT+CPIN=3333\r", kT0).toLine, Final("+CME ERROR: 16"));
    EXPECT_EQ(modem.Receive("AT+CPIN?\r", kT0).toLine, Final("+CPIN: SIM PUK") + Final("OK"));
    EXPECT_EQ(modem.Receive("AT+CPIN=4321\r", kT0).toLine, Final("+CME ERROR: 16"));  // too late for the PIN
    // The PUK and a new PIN go in one command, which opens the SIM at once; the new PIN need not
    // be entered afterwards.
    EXPECT_EQ(modem.Receive("AT+CPIN=\"12345678\",\"8765\"\r", kT0).toLine, Final("OK"));
    EXPECT_EQ(modem.Receive("AT+CPIN?\r", kT0).toLine, Final("+CPIN: READY") + Final("OK"));
    // Commands on one line run in order: +CMEE=0 has taken effect before +CPIN fails, so the error
    // is the plain one.
    EXPECT_EQ(modem.Receive("AT+CMEE=0;+CPIN=8765\r", kT0).toLine, Final("ERROR"));  // nothing to enter now
}

TEST(ModemTest, RightPinOpensTheSimAndTheDial) {
    ModemConfig config;
    config.pin = "4321";
    Modem modem = QuietModem(config);
    EXPECT_EQ(modem.Receive("AT+CPIN=4321\r", kT0).toLine, Final("OK"));
    EXPECT_EQ(modem.SimState(), "READY");
    EXPECT_EQ(modem.Receive("ATDT1\r", kT0).toLine, Final("CONNECT 9600"));
}

// On the line: a modem in front of controller 05, through the real port.
class ModemLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        ModemConfig config;
        // Kept short so that the 80 ms pauses in the tests are long enough to count as silence
        // before an escape.
        config.guardTime = 50ms;
        config.dialResults = {{"222", "BUSY"}};
        sim_.SetModem(config);
        ASSERT_TRUE(sim_.AddController({5, "36", "12", "0103", "DEMO", {}}));
        ASSERT_TRUE(sim_.Start());
        ASSERT_TRUE(port_.Open(sim_.SlavePath(), {}));
    }
    // Everything that arrives up to the line end of a final result.
    std::string Command(const std::string& text, std::chrono::milliseconds timeout = 2000ms) {
        std::string reply;
        EXPECT_TRUE(port_.Write(text));
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            // A result begins with a line end, so one read up to '\n' may bring just that; the
            // loop reads on, adding to reply. Success here does not mean that a line came, since a
            // wait that runs out is no error.
            EXPECT_TRUE(ReadUntil(port_, reply, '\n', 50ms));
            for (const char* final : {"OK\r\n", "CONNECT", "BUSY\r\n", "ERROR\r\n", "NO CARRIER\r\n"}) {
                // CONNECT is listed without its line end because the speed follows it. The check
                // of the last character waits for the rest, so no tail is left for the next read.
                if (reply.find(final) != std::string::npos && reply.back() == '\n') return reply;
            }
        }
        return reply;
    }
    std::string Ask(const std::string& telegram, std::chrono::milliseconds timeout = 1000ms) {
        std::string reply;
        // A silent line also counts as success and leaves reply empty, which is how the tests show
        // that no controller answered.
        EXPECT_TRUE(Transact(port_, telegram, reply, ';', timeout));
        return reply;
    }
    Simulator sim_;
    platform::SerialPort port_;
};

TEST_F(ModemLineTest, ControllersAnswerOnlyWhileTheCallIsConnected) {
    // Before a call only the modem hears the telegram, and echoes it.
    EXPECT_EQ(Ask("/051015;", 200ms), "/051015;");
    // The telegram sent before had no carriage return and still waits in the modem's command line;
    // the command is found at its "AT" all the same.
    EXPECT_EQ(Command("ATE0\r"), "ATE0\r" + Final("OK"));
    EXPECT_EQ(Command("ATDT222\r"), Final("BUSY"));
    EXPECT_EQ(Command("ATDT0123\r"), Final("CONNECT 9600"));
    EXPECT_TRUE(sim_.ModemLineUp());
    EXPECT_EQ(Ask("/051015;"), "/0590361200DD;");

    // The silence before the pluses must exceed the guard time of 50 ms, counted from the telegram
    // just sent. The closing guard time passes while Command waits for the OK.
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(Command("+++"), Final("OK"));
    EXPECT_EQ(Ask("/051015;", 200ms), "");  // command mode: the telegram is no command
    std::this_thread::sleep_for(80ms);
    EXPECT_EQ(Command("ATH\r"), Final("OK"));
    EXPECT_FALSE(sim_.ModemLineUp());

    std::vector<std::string> modemLines;
    for (const LogEntry& e : sim_.Log()) {
        if (e.verdict == "modem") modemLines.push_back(e.telegram);
    }
    // The escape is logged like a command, though it has no carriage return. The telegrams sent in
    // command mode do not appear, not even as part of the ATE0 and ATH they preceded.
    EXPECT_EQ(modemLines, (std::vector<std::string>{"ATE0", "ATDT222", "ATDT0123", "+++", "ATH"}));
}

TEST_F(ModemLineTest, LineDroppedOnDemandSendsNoCarrier) {
    EXPECT_FALSE(sim_.DropLine());
    Command("ATE0\r");
    ASSERT_EQ(Command("ATD1\r"), Final("CONNECT 9600"));
    ASSERT_TRUE(sim_.DropLine());
    std::string reply;
    ASSERT_TRUE(ReadUntil(port_, reply, '\n', 1000ms));
    // The first read stops at the line end in front of the result; the second adds the text and
    // its own line end.
    ASSERT_TRUE(ReadUntil(port_, reply, '\n', 1000ms));
    EXPECT_EQ(reply, Final("NO CARRIER"));
    EXPECT_FALSE(sim_.ModemLineUp());
    // With the echo off, an empty reply shows that neither the modem nor a controller answered.
    EXPECT_EQ(Ask("/051015;", 200ms), "");
}

}  // namespace
}  // namespace tavo::simulator
