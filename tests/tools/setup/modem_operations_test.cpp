// The setup tool's modem steps against the simulator's modem in front of
// its controller, through the real link on a pseudo-terminal.
#include "tools/setup/modem_operations.h"

#include "tests/tools/setup/setup_test_support.h"
#include "tools/common/modem_framer.h"

namespace tavo::setup {
namespace {

using platform::MsgAnswer;

class ModemOperationsTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        link_.Retries = 2;
        settings_.PhoneList[0] = "0123";
        settings_.Tonos = false;
        settings_.TimeoutLlamada = 5000;
    }
    void WithModem(simulator::ModemConfig config) {
        config.guardTime = std::chrono::milliseconds(100);
        sim_.SetModem(config);
    }
    std::string Dialled() {
        std::string number;
        sim_.WithModem([&](const simulator::Modem& m) { number = m.LastDialled(); });
        return number;
    }

    SetupSettings settings_;
    std::atomic<bool> cancel_{false};
    tools::ModemFramer modem_;
    std::vector<std::string> statuses_;
    ModemContext context_{link_, modem_, slash_, &bridge_, settings_, cancel_,
                          [this](const std::string& key) { statuses_.push_back(key); }, 10};
};

TEST_F(ModemOperationsTest, DialsPollsThroughTheCallAndHangsUp) {
    WithModem({});
    ASSERT_TRUE(DialModem(context_));
    EXPECT_TRUE(sim_.ModemLineUp());
    EXPECT_EQ(Dialled(), "0123");
    std::string reply;
    ASSERT_TRUE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_EQ(reply.substr(0, 4), "9036");
    EXPECT_EQ(link_.Retries, 2);
    EXPECT_EQ(link_.ShowErrors, 1);
    EXPECT_EQ(statuses_.back(), "Status.Ready.");

    EXPECT_TRUE(HangUpModem(context_));
    EXPECT_FALSE(sim_.ModemLineUp());
    EXPECT_TRUE(bridge_.Messages().empty());
}

// The far side hangs up between two requests. The modem, back in command
// mode, echoes what it is sent, and the echo of a request reads as its
// reply: every request fails with the modem's word instead, until a new
// call is dialled, which is watched afresh.
TEST_F(ModemOperationsTest, ALineDroppedBetweenRequestsFailsEveryRequestUntilTheNextCall) {
    WithModem({});  // echo on, as a modem starts
    ASSERT_TRUE(DialModem(context_));
    std::string reply;
    ASSERT_TRUE(link_.LinkTransact(slash_, "10", reply));
    ASSERT_TRUE(sim_.DropLine());
    EXPECT_FALSE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_FALSE(link_.LinkSend(slash_, "1100"));
    EXPECT_TRUE(link_.ModemLineDropped());
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"no-carrier", "no-carrier"}));

    ASSERT_TRUE(DialModem(context_));
    EXPECT_FALSE(link_.ModemLineDropped());
    ASSERT_TRUE(link_.LinkTransact(slash_, "10", reply));
    EXPECT_EQ(reply.substr(0, 4), "9036");
    EXPECT_TRUE(HangUpModem(context_));
    EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(ModemOperationsTest, ACallLeftUpIsEscapedAfterTheInitStringAndDialledAgain) {
    // With the line up the init string goes through as data; the escape
    // only works after the modem's guard time of silence that follows it.
    WithModem({});
    ASSERT_TRUE(DialModem(context_));
    ASSERT_TRUE(sim_.ModemLineUp());
    settings_.CadenaIni = "ATZ";
    ASSERT_TRUE(DialModem(context_));
    EXPECT_TRUE(sim_.ModemLineUp());
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(ModemOperationsTest, NoNumberSendsNothingAndPercentNumbersNeedNoCall) {
    WithModem({});
    settings_.PhoneList[0] = "";
    EXPECT_FALSE(DialModem(context_));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"no-number"});
    settings_.PhoneList[0] = "%%direct";
    EXPECT_TRUE(DialModem(context_));
    EXPECT_TRUE(Requests().empty());
}

TEST_F(ModemOperationsTest, ABusyLineIsRetriedWhileTheUserSaysYes) {
    WithModem({.dialResults = {{"0123", "BUSY"}}});
    bridge_.ScriptAnswers({MsgAnswer::Yes, MsgAnswer::No});
    EXPECT_FALSE(DialModem(context_));
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"busy\nagain?", "busy\nagain?"}));
    EXPECT_EQ(bridge_.Messages()[0].buttons, platform::MsgButtons::YesNo);
    EXPECT_EQ(link_.Retries, 2);
    EXPECT_EQ(link_.ShowErrors, 1);
}

TEST_F(ModemOperationsTest, SimPinAskedCheckedAndEntered) {
    struct Case {
        std::optional<std::string> typed;
        std::string message;
        std::string simAfter;
    };
    const Case cases[] = {
        {"1234", "pin-ok", "READY"},
        {"9999", "pin-refused", "SIM PIN"},
        // Not digits: never reaches the modem's line.
        {"12;ATH", "pin-refused", "SIM PIN"},
        {std::nullopt, "", "SIM PIN"},
    };
    for (const Case& c : cases) {
        WithModem({.pin = "1234", .pinAttempts = 10});
        bridge_.ClearMessages();
        bridge_.ScriptPins({c.typed});
        EXPECT_TRUE(EnterSimPin(context_));
        std::vector<std::string> expected;
        if (!c.message.empty()) expected.push_back(c.message);
        EXPECT_EQ(MessageTexts(), expected) << c.message;
        std::string sim;
        sim_.WithModem([&](const simulator::Modem& m) { sim = m.SimState(); });
        EXPECT_EQ(sim, c.simAfter);
    }
    WithModem({});
    bridge_.ClearMessages();
    EXPECT_TRUE(EnterSimPin(context_));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"no-pin-needed"});
}

TEST_F(ModemOperationsTest, EraseThenRestartUnlessTheControllerRefuses) {
    Requests();
    ASSERT_TRUE(EraseDevice(context_, 3));
    ASSERT_TRUE(sim_.WaitForLog(2, std::chrono::seconds(2)));
    EXPECT_EQ(Requests(), (std::vector<std::string>{"9103", "1100"}));
    EXPECT_EQ(statuses_.back(), "Status.BorrarRAM.9103.");

    sim_.SetFaults(kPeripheral, {.errorAnswer = true, .replies = 1});
    EXPECT_FALSE(EraseDevice(context_, 0));
    EXPECT_EQ(Requests(), std::vector<std::string>{"9100"});
    EXPECT_EQ(link_.Timeouts().readTotalConstantMs, 1000);  // back at the settings' reply time-out
}

}  // namespace
}  // namespace tavo::setup
