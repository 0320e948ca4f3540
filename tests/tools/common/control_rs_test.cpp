// The link end to end: the real serial port on a pseudo-terminal, a
// simulated controller behind it.
#include "tools/common/control_rs.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <functional>
#include <thread>

#include "testing/simulator/simulator.h"
#include "tests/tools/common/link_messages.h"
#include "tools/common/dollar_framer.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/common/slash_framer.h"

namespace tavo::tools {
namespace {

using namespace std::chrono_literals;

constexpr int kPeripheral = 5;
constexpr std::uint8_t kPortIndex = 41;  // COM42
constexpr std::uint32_t kReplyTimeoutMs = 200;

// Moves on by a fixed step each time it is read; a step of 0 stands still,
// so only the cancel flag can end a timed wait.
class SteppingClock : public LinkClock {
public:
    explicit SteppingClock(std::chrono::milliseconds step) : step_(step) {}
    TimePoint Now() override { return now_ += step_; }

private:
    TimePoint now_{};
    std::chrono::milliseconds step_;
};

class ControlRSTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(messages_.Loaded());
        ASSERT_TRUE(sim_.AddController({.peripheral = kPeripheral}).ok);
        ASSERT_TRUE(sim_.Start().ok);
        ::setenv("XDG_CONFIG_HOME", "/nonexistent-tavo-config", 1);
        ::setenv("TAVO_COM42", sim_.SlavePath().c_str(), 1);
        link_.LinkTimerInit();
        ASSERT_TRUE(link_.LinkOpen(kPortIndex, 9600, 0, 8, 0, kReplyTimeoutMs, -1));
        slash_.Peripheral = kPeripheral;
        dollar_.Peripheral = kPeripheral;
    }
    void TearDown() override {
        link_.LinkClose();
        ::unsetenv("TAVO_COM42");
    }

    void Fault(simulator::Faults faults) { ASSERT_TRUE(sim_.SetFaults(kPeripheral, faults)); }

    // Telegrams the controller received since the last call, noise aside.
    std::vector<std::string> Received() {
        std::vector<std::string> telegrams;
        for (const auto& entry : sim_.Log()) {
            if (entry.verdict != "noise") telegrams.push_back(entry.telegram);
        }
        sim_.ClearLog();
        return telegrams;
    }

    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& m : bridge_.Messages()) texts.push_back(m.text);
        return texts;
    }

    LinkMessages messages_;
    simulator::Simulator sim_;
    ScriptedGuiBridge bridge_;
    SteppingClock clock_{1000ms};
    ControlRS link_{&bridge_, &clock_};
    SlashFramer slash_;
    DollarFramer dollar_;
};

TEST_F(ControlRSTest, GoodExchangeGivesPayloadAfterOneSend) {
    std::string reply;
    ASSERT_TRUE(link_.LinkTransact(slash_, "10", reply));
    // Identity of a model 36 controller with firmware 12.
    EXPECT_EQ(reply, "90361200");
    EXPECT_EQ(Received(), std::vector<std::string>{"/051015;"});

    ASSERT_TRUE(link_.LinkTransact(dollar_, "NAM", reply));
    EXPECT_EQ(reply, "DEMO    ");
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ControlRSTest, ResendsAfterSilenceUpToRetries) {
    struct Case {
        int retries;
        int silentReplies;  // -1: never answers
        bool ok;
        std::size_t sends;
    };
    const Case cases[] = {
        {3, 2, true, 3},
        {3, -1, false, 3},
        {2, -1, false, 2},
        {1, -1, false, 1},
        {0, -1, false, 1},  // a request always goes out once
    };
    for (const auto& c : cases) {
        Fault({.silent = true, .replies = c.silentReplies});
        link_.Retries = c.retries;
        std::string reply;
        EXPECT_EQ(link_.LinkTransact(slash_, "10", reply), c.ok) << c.retries;
        EXPECT_EQ(Received().size(), c.sends) << c.retries;
        Fault({});
    }
    // Only the failures said so, each once.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(4, kNoRespText));
}

TEST_F(ControlRSTest, SilentLinkSaysNothingWithoutShowErrors) {
    Fault({.silent = true});
    link_.ShowErrors = 0;
    std::string reply;
    EXPECT_FALSE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ControlRSTest, ResendsAfterBadChecksum) {
    Fault({.badChecksum = true, .replies = 1});
    std::string reply;
    ASSERT_TRUE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_EQ(reply, "90361200");
    EXPECT_EQ(Received().size(), 2u);
}

TEST_F(ControlRSTest, ReplyIsFoundBehindNoiseAndAcrossPauses) {
    struct Case {
        simulator::Faults faults;
        const char* what;
    };
    const Case cases[] = {
        {{.noise = "\x7f#"}, "noise before the reply"},
        {{.noise = std::string(1000, '?')}, "more noise than one read holds"},
        // Pauses longer than the inter-character time-out but shorter than
        // the reply time-out: the link keeps reading while bytes come.
        {{.fragmentSize = 3, .fragmentGap = 30ms}, "reply in pieces"},
        {{.delay = 50ms}, "reply late but within the time-out"},
    };
    for (const auto& c : cases) {
        Fault(c.faults);
        std::string reply;
        EXPECT_TRUE(link_.LinkTransact(slash_, "10", reply)) << c.what;
        EXPECT_EQ(reply, "90361200") << c.what;
        EXPECT_EQ(Received().size(), 1u) << c.what;
        Fault({});
    }
}

TEST_F(ControlRSTest, ReplyLaterThanTheTimeoutCountsAsSilence) {
    Fault({.delay = 600ms});
    link_.Retries = 1;
    std::string reply;
    EXPECT_FALSE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoRespText});
}

TEST_F(ControlRSTest, EndlessReplyFailsInsteadOfOverrunning) {
    Fault({.noise = std::string(ControlRS::kMaxReplyBytes + 4096, '?')});
    link_.Retries = 1;
    std::string reply = "untouched";
    EXPECT_FALSE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_EQ(reply, "untouched");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoRespText});
}

TEST_F(ControlRSTest, SendOnlyPutsWholeRequestOnTheLineAndReadsNothing) {
    EXPECT_TRUE(link_.LinkSend(slash_, "11"));
    ASSERT_TRUE(sim_.WaitForLog(1, 2s));
    int resets = 0;
    sim_.WithController(kPeripheral, [&](simulator::Controller& c) { resets = c.Resets(); });
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Received(), std::vector<std::string>{"/051116;"});

    // Far longer than the 250 characters a request once had room for.
    const std::string text(500, 'A');
    EXPECT_TRUE(link_.LinkSend(dollar_, text));
    ASSERT_TRUE(sim_.WaitForLog(1, 2s));
    std::string framed = text;
    ASSERT_TRUE(dollar_.Encode(framed));
    EXPECT_EQ(Received(), std::vector<std::string>{framed});
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ControlRSTest, TimedRequestGetsReplyWithinItsSeconds) {
    Fault({.delay = 300ms});  // beyond the plain reply time-out
    std::atomic<bool> cancel{false};
    std::string reply;
    SteppingClock slow(10ms);
    ControlRS link(&bridge_, &slow);
    link_.LinkClose();
    ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, kReplyTimeoutMs, -1));
    EXPECT_TRUE(link.LinkTransactTimed(slash_, "10", reply, 5, &cancel));
    EXPECT_EQ(reply, "90361200");
    EXPECT_EQ(Received().size(), 1u);
    link.LinkClose();
}

TEST_F(ControlRSTest, TimedRequestResendsWhenItsSecondsHavePassed) {
    // The link's clock moves a second per look, so five seconds pass in a
    // few reads.
    Fault({.silent = true});
    link_.Retries = 2;
    std::string reply;
    EXPECT_FALSE(link_.LinkTransactTimed(slash_, "10", reply, 5, nullptr));
    EXPECT_EQ(Received().size(), 2u);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kNoRespText});
}

TEST_F(ControlRSTest, TimedRequestWithCancelAlreadySet) {
    struct Case {
        bool silent;
        int showErrors;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {true, 1, {kNoRespText}},  // no reply: said so
        {true, 0, {}},
        {false, 1, {}},            // a reply after cancel is thrown away quietly
    };
    for (const auto& c : cases) {
        Fault({.silent = c.silent});
        link_.ShowErrors = c.showErrors;
        const std::atomic<bool> cancel{true};
        std::string reply = "untouched";
        EXPECT_FALSE(link_.LinkTransactTimed(slash_, "10", reply, 5, &cancel));
        EXPECT_EQ(reply, "untouched");
        EXPECT_EQ(Received().size(), 1u);
        EXPECT_EQ(MessageTexts(), c.messages);
        bridge_.ClearMessages();
    }
}

TEST_F(ControlRSTest, InterCharacterTimeOutZeroReadsAcrossPausesUntilTheReplyIsWhole) {
    // With the cancel flag already set, the timed request makes one read of
    // at most its 100 ms slice. A reply in two pieces 30 ms apart comes
    // whole only when pauses between characters do not end the read; whole
    // but cancelled, it is dropped without a message, while a read ended
    // after the first piece leaves the reply incomplete and says so.
    struct Case {
        std::uint32_t baud;
        std::int32_t interCharMs;
        int derivedMs;
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {57600, -1, 0, {}},          // the derived time-out is 0 from 57600 on
        {9600, 0, 0, {}},            // asked for by the caller
        {9600, -1, 4, {kNoRespText}},
    };
    link_.LinkClose();
    for (const auto& c : cases) {
        ControlRS link(&bridge_, &clock_);
        ASSERT_TRUE(link.LinkOpen(kPortIndex, c.baud, 0, 8, 0, kReplyTimeoutMs, c.interCharMs)) << c.baud;
        EXPECT_EQ(link.Timeouts().readIntervalMs, c.derivedMs) << c.baud;
        Fault({.fragmentSize = 7, .fragmentGap = 30ms});
        const std::atomic<bool> cancel{true};
        std::string reply = "untouched";
        EXPECT_FALSE(link.LinkTransactTimed(slash_, "10", reply, 5, &cancel)) << c.baud;
        EXPECT_EQ(reply, "untouched");
        EXPECT_EQ(Received().size(), 1u) << c.baud;
        EXPECT_EQ(MessageTexts(), c.messages) << c.baud << " " << c.interCharMs;
        bridge_.ClearMessages();
        link.LinkClose();
        Fault({});
    }
}

TEST_F(ControlRSTest, CancelFromAnotherThreadEndsTimedWait) {
    // The clock stands still: without the cancel this wait would never end.
    SteppingClock frozen(0ms);
    ControlRS link(&bridge_, &frozen);
    link_.LinkClose();
    ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, kReplyTimeoutMs, -1));
    Fault({.silent = true});
    std::atomic<bool> cancel{false};
    std::thread canceller([&] {
        sim_.WaitForLog(1, 5s);
        cancel = true;
    });
    std::string reply;
    EXPECT_FALSE(link.LinkTransactTimed(slash_, "10", reply, 60, &cancel));
    canceller.join();
    EXPECT_EQ(Received().size(), 1u);
    link.LinkClose();
}

TEST_F(ControlRSTest, VanishedDeviceFailsPromptlyAndLinkStillCloses) {
    sim_.Stop();
    // The frozen clock makes the timed request hang if a failed read were
    // taken for silence.
    SteppingClock frozen(0ms);
    ControlRS link(&bridge_, &frozen);
    link_.LinkClose();
    link.ShowErrors = 1;
    std::string reply;
    EXPECT_FALSE(link.LinkTransact(slash_, "10", reply));
    EXPECT_FALSE(link.LinkTransactTimed(slash_, "10", reply, 60, nullptr));
    EXPECT_EQ(bridge_.Messages().size(), 2u);
    EXPECT_TRUE(link.LinkClose());
}

TEST_F(ControlRSTest, DeviceVanishingWhileTheReplyIsAwaitedEndsTheExchangeAtOnce) {
    // The request goes out to a device that is there; it vanishes before it
    // answers. A failed read taken for silence would re-send into nothing or,
    // with the clock standing still, wait for ever.
    using Exchange = std::function<bool(ControlRS&, std::string&)>;
    const std::pair<const char*, Exchange> cases[] = {
        {"request and reply", [this](ControlRS& link, std::string& reply) {
             return link.LinkTransact(slash_, "10", reply);
         }},
        {"timed request", [this](ControlRS& link, std::string& reply) {
             return link.LinkTransactTimed(slash_, "10", reply, 60, nullptr);
         }},
    };
    link_.LinkClose();
    for (const auto& [what, exchange] : cases) {
        simulator::Simulator sim;
        ASSERT_TRUE(sim.AddController({.peripheral = kPeripheral}).ok);
        ASSERT_TRUE(sim.Start().ok);
        ASSERT_TRUE(sim.SetFaults(kPeripheral, {.delay = 2s}));
        ::setenv("TAVO_COM42", sim.SlavePath().c_str(), 1);
        SteppingClock frozen(0ms);
        ControlRS link(&bridge_, &frozen);
        link.Retries = 3;
        ASSERT_TRUE(link.LinkOpen(kPortIndex, 9600, 0, 8, 0, 5000, -1)) << what;
        std::thread vanish([&sim] {
            sim.WaitForLog(1, 5s);
            sim.Stop();
        });
        std::string reply = "untouched";
        EXPECT_FALSE(exchange(link, reply)) << what;
        vanish.join();
        EXPECT_EQ(reply, "untouched") << what;
        // The device can vanish while the request is still draining out of
        // the port or while the reply is awaited: either way one message.
        EXPECT_THAT(MessageTexts(), ::testing::AnyOf(std::vector<std::string>{kNoRespText},
                                                     std::vector<std::string>{kWaitText}))
            << what;
        bridge_.ClearMessages();
        EXPECT_TRUE(link.LinkClose()) << what;
    }
}

}  // namespace
}  // namespace tavo::tools
