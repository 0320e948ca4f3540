// The simulator's bus seen from the line: through the real serial port on
// its pseudo-terminal.
#include <gtest/gtest.h>

#include <thread>

#include "platform/serial_port.h"
#include "testing/simulator/line_recorder.h"
#include "testing/simulator/reply_reader.h"
#include "testing/simulator/simulator.h"

namespace tavo::simulator {
namespace {

using namespace std::chrono_literals;

class SimulatorBusTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sim_.AddController({5, "36", "12", "0103", "DEMO", {}}));
        ASSERT_TRUE(sim_.AddController({7, "72", "23", "0103", "PLANTA", {}}));
        ASSERT_TRUE(sim_.Start());
        ASSERT_TRUE(port_.Open(sim_.SlavePath(), {}));
    }
    std::string Ask(const std::string& request, std::chrono::milliseconds timeout = 2000ms) {
        std::string reply;
        EXPECT_TRUE(Transact(port_, request, reply, request[0] == '$' ? '\n' : ';', timeout));
        return reply;
    }
    std::string LastVerdict() {
        const auto log = sim_.Log();
        return log.empty() ? std::string() : log.back().verdict;
    }
    Simulator sim_;
    platform::SerialPort port_;
};

TEST_F(SimulatorBusTest, EachControllerAnswersOnlyItsOwnPeripheral) {
    EXPECT_EQ(Ask("/051015;"), "/0590361200DD;");
    // 07+10 = 17; 07+90+72+23+00 = 7+144+114+35 = 300 = 0x12C.
    EXPECT_EQ(Ask("/071017;"), "/07907223002C;");
    // Peripheral 09 is not on the bus: 09+10 = 0x19.
    EXPECT_EQ(Ask("/091019;", 300ms), "");
    ASSERT_TRUE(sim_.WaitForLog(3, 2s));  // a loaded machine may not have read it yet
    EXPECT_EQ(LastVerdict(), "no such peripheral");
}

TEST_F(SimulatorBusTest, RequestWithBadChecksumIsIgnoredAndLogged) {
    EXPECT_EQ(Ask("/051016;", 300ms), "");
    ASSERT_TRUE(sim_.WaitForLog(1, 2s));
    EXPECT_EQ(LastVerdict(), "bad checksum");
    EXPECT_EQ(Ask("/051015;"), "/0590361200DD;");
}

TEST_F(SimulatorBusTest, NoiseBeforeATelegramIsSkipped) {
    EXPECT_EQ(Ask("\x13zz/051015;"), "/0590361200DD;");
    const auto log = sim_.Log();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].verdict, "noise");
    EXPECT_EQ(log[1].telegram, "/051015;");
}

TEST_F(SimulatorBusTest, TelegramsArrivingInPiecesAreTakenWhole) {
    ASSERT_TRUE(port_.Write("/0510"));
    std::this_thread::sleep_for(50ms);  // let the first piece arrive on its own
    std::string reply;
    ASSERT_TRUE(Transact(port_, "15;", reply));
    EXPECT_EQ(reply, "/0590361200DD;");
}

TEST_F(SimulatorBusTest, EveryTelegramIsLoggedInOrderWithItsTime) {
    const auto before = std::chrono::system_clock::now();
    Ask("/051015;");
    Ask("$05NAM65\n");
    Ask("/0511FF15;", 100ms);
    ASSERT_TRUE(sim_.WaitForLog(3, 1s));
    const auto log = sim_.Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].telegram, "/051015;");
    EXPECT_EQ(log[1].telegram, "$05NAM65\n");
    EXPECT_EQ(log[2].verdict, "no reply");
    EXPECT_GE(log[0].wall, before);
    EXPECT_LE(log[0].at, log[1].at);
    EXPECT_LE(log[1].at, log[2].at);
}

TEST_F(SimulatorBusTest, TheLogCountsTheBytesThatCrossedTheLine) {
    Ask("\x13zz/051015;");   // 3 bytes of noise, 8 of request, 14 of reply
    Ask("/071017;");          // 8 of request, 14 of reply
    ASSERT_TRUE(sim_.WaitForLog(3, 1s));
    const auto log = sim_.Log();
    ASSERT_EQ(log.size(), 3u);
    // Each entry counts what came in up to its own end and what went out
    // before it.
    EXPECT_EQ(log[1].bytesIn, 11u);
    EXPECT_EQ(log[1].bytesOut, 0u);
    EXPECT_EQ(log[2].bytesIn, 19u);
    EXPECT_EQ(log[2].bytesOut, 14u);
    // The reply to the first request ended between the two requests.
    EXPECT_GT(log[2].replyEndBefore, log[1].at);
    EXPECT_LE(log[2].replyEndBefore, log[2].at);
}

// A benchmark's view of the line: what the other side waited after each
// reply, and the bytes that crossed, only while it records.
TEST_F(SimulatorBusTest, TheRecorderTakesEachReplyEndToTheNextTelegram) {
    LineRecorder recorder(sim_);
    Ask("/051015;");  // not recorded
    recorder.SetRecording(true);
    for (int i = 0; i < 3; ++i) {
        Ask("/051015;");  // 8 bytes out, 14 back
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(sim_.WaitForLog(4, 1s));
    recorder.SetRecording(false);
    Ask("/051015;");
    const std::vector<LineExchange> got = recorder.Exchanges();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].bytes, 8u + 14u + 8u);
    EXPECT_EQ(got[1].bytes, got[0].bytes + 14u + 8u);
    EXPECT_EQ(got[2].bytes, got[1].bytes + 14u + 8u);
    const std::vector<double> waits = ReplyToRequestWaits(got);
    ASSERT_EQ(waits.size(), 2u);
    for (double w : waits) EXPECT_GE(w, 0.020);  // the pause after each reply, at least
    // Telegrams without a reply between them wait for nothing.
    EXPECT_TRUE(ReplyToRequestWaits({got[0]}).empty());
    EXPECT_TRUE(ReplyToRequestWaits({got[1], {got[1].firstByte + 1ms, got[1].bytes + 8, got[1].replyEndBefore}}).empty());
}

TEST_F(SimulatorBusTest, FaultsApplyToTheirControllerOnly) {
    Faults f;
    f.otherPeripheral = 9;
    ASSERT_TRUE(sim_.SetFaults(5, f));
    EXPECT_EQ(Ask("/051015;"), "/0990361200E1;");  // 09+90+36+12+00 = 0xE1
    EXPECT_EQ(Ask("/071017;"), "/07907223002C;");
}

TEST_F(SimulatorBusTest, StateChangedFromTheTestIsWhatTheLineReads) {
    sim_.WithController(7, [](Controller& c) { c.SetProgramName("PLANTA2"); });
    // "$07PLANTA2 " : 36+48+55 + 80+76+65+78+84+65+50 + 32 = 669 = 0x29D.
    EXPECT_EQ(Ask("$07NAM67\n"), "$07PLANTA2 9D\n");
}

TEST(SimulatorSetupTest, ControllersThatCouldNotAnswerProperlyAreRefused) {
    struct Case {
        const char* what;
        ControllerConfig config;
    };
    const Case table[] = {
        {"unknown model", {5, "99", "12", "0103", "DEMO", {}}},
        {"peripheral above 99", {100, "36", "12", "0103", "DEMO", {}}},
        {"peripheral already on the bus", {5, "72", "12", "0103", "DEMO", {}}},
        {"version with a point", {6, "36", "1.2", "0103", "DEMO", {}}},
        {"version of three digits", {6, "36", "123", "0103", "DEMO", {}}},
        {"boot version with a non-hex digit", {6, "36", "12", "01G3", "DEMO", {}}},
    };
    Simulator sim;
    ASSERT_TRUE(sim.AddController({5, "36", "12", "0103", "DEMO", {}}));
    for (const Case& c : table) {
        const platform::Result r = sim.AddController(c.config);
        EXPECT_FALSE(r) << c.what;
        EXPECT_FALSE(r.key.empty()) << c.what;
    }
    EXPECT_FALSE(sim.WithController(6, [](Controller&) {}));
}

}  // namespace
}  // namespace tavo::simulator
