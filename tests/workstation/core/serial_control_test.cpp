// The workstation's serial control against the simulator on a pseudo-terminal.
#include "workstation/core/serial_control.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "platform/folders.h"
#include "testing/simulator/simulator.h"
#include "tests/support/event_loop_wait.h"
#include "workstation/core/failure_text.h"
#include "workstation/core/language_file.h"
#include "workstation/core/message_labels.h"

namespace tavo::core {
namespace {

using testing_support::RunEventsFor;

std::string Worded(const platform::Result& r) { return FailureText(r, MessageLabels::Shared()); }
using testing_support::WaitUntil;

// Must agree with the variable TAVO_COM7 set below, through which the control finds the device of
// this port number.
constexpr short kCom = 7;

// Joins a control to a simulated controller number 5 over a pseudo-terminal. SetUp leaves the port
// closed, so each test can first choose faults, threshold or settings and then open it. From then
// on the OnComm handler gathers events and text while the event loop runs, which is why the tests
// wait with WaitUntil instead of blocking.
class SerialControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The texts 36 and 12 come back in the answer to /051015; as /0590361200DD; whose checksum
        // is 05+90+36+12+00 = DD.
        ASSERT_TRUE(sim_.AddController({5, "36", "12", "0103", "DEMO", {}}));
        ASSERT_TRUE(sim_.Start());
        setenv("TAVO_COM7", sim_.SlavePath().c_str(), 1);
        ASSERT_TRUE(control_.SetCommPort(kCom));
        // With a threshold of 1 a single waiting character is enough to raise the receive event.
        control_.SetRThreshold(1);
        QObject::connect(&control_, &SerialControl::OnComm, [this] {
            events_.push_back(control_.CommEvent());
            // Reading here takes the text out of the control, so a test that wants to call Input
            // or count the buffer itself sets the threshold to 0.
            received_ += control_.Input();
        });
    }
    // The environment belongs to the whole process: a path left in it would point later tests at a
    // terminal that is gone.
    void TearDown() override { unsetenv("TAVO_COM7"); }

    // Declared before the control so that it is destroyed after it: the terminal outlives the port
    // opened on it.
    simulator::Simulator sim_;
    SerialControl control_;
    std::vector<int> events_;
    // Text of the receive events joined in order; a reply may be spread over several of them.
    std::string received_;
};

TEST_F(SerialControlTest, ReplyArrivesThroughReceiveEvents) {
    ASSERT_TRUE(control_.SetPortOpen(true));
    EXPECT_EQ(control_.DevicePath(), sim_.SlavePath());
    ASSERT_TRUE(control_.Output("/051015;"));
    ASSERT_TRUE(WaitUntil([&] { return received_.find(';') != std::string::npos; }));
    EXPECT_EQ(received_, "/0590361200DD;");
    ASSERT_FALSE(events_.empty());
    for (int e : events_) EXPECT_EQ(e, comEvReceive);
}

TEST_F(SerialControlTest, ReplyInFragmentsIsDeliveredWhole) {
    simulator::Faults pieces;
    // The 14 characters of the reply leave as 3+3+3+3+2, 100 ms apart, so more than one receive
    // event is needed to gather them.
    pieces.fragmentSize = 3;
    pieces.fragmentGap = std::chrono::milliseconds(100);
    ASSERT_TRUE(sim_.SetFaults(5, pieces));
    ASSERT_TRUE(control_.SetPortOpen(true));
    ASSERT_TRUE(control_.Output("/051015;"));
    ASSERT_TRUE(WaitUntil([&] { return received_.find(';') != std::string::npos; }));
    EXPECT_EQ(received_, "/0590361200DD;");
    EXPECT_GT(events_.size(), 1u);
}

TEST_F(SerialControlTest, WithoutThresholdNoEventComesButInputStillReads) {
    // Overrides the threshold of 1 from SetUp; the handler stays connected and would record any
    // event that came.
    control_.SetRThreshold(0);
    ASSERT_TRUE(control_.SetPortOpen(true));
    ASSERT_TRUE(control_.Output("/051015;"));
    std::string got;
    ASSERT_TRUE(WaitUntil([&] {
        // Each poll may return part of the reply or nothing, so the pieces are added up until the
        // closing semicolon.
        got += control_.Input();
        return got.find(';') != std::string::npos;
    }));
    EXPECT_EQ(got, "/0590361200DD;");
    EXPECT_TRUE(events_.empty());
}

TEST_F(SerialControlTest, InputLenLimitsOneRead) {
    control_.SetRThreshold(0);
    control_.SetInputLen(5);
    ASSERT_TRUE(control_.SetPortOpen(true));
    ASSERT_TRUE(control_.Output("/051015;"));
    // Waits for the whole reply of 14 characters first; otherwise the count after a read of 5
    // would not be a steady 9.
    ASSERT_TRUE(WaitUntil([&] { return control_.InBufferCount() >= 14; }));
    EXPECT_EQ(control_.Input(), "/0590");
    EXPECT_EQ(control_.InBufferCount(), 9);
    // Setting the count to 0 throws away the 9 characters still waiting, so the next read returns
    // an empty text.
    control_.SetInBufferCount(0);
    EXPECT_EQ(control_.InBufferCount(), 0);
    EXPECT_EQ(control_.Input(), "");
}

// The link closes the port from inside the receive event (a lost modem line,
// going offline): the event source goes away while it is being served.
TEST_F(SerialControlTest, PortClosedFromTheReceiveEventCanBeOpenedAgain) {
    int closes = 0;
    // Qt calls directly connected handlers in the order of connection, so the fixture's handler
    // has read the text before this one closes the port.
    const auto closer = QObject::connect(&control_, &SerialControl::OnComm, [&] {
        ++closes;
        control_.SetPortOpen(false);
    });
    ASSERT_TRUE(control_.SetPortOpen(true));
    ASSERT_TRUE(control_.Output("/051015;"));
    ASSERT_TRUE(WaitUntil([&] { return closes > 0; }));
    EXPECT_FALSE(control_.PortOpen());
    RunEventsFor(100);  // no event may follow the close
    EXPECT_EQ(closes, 1);
    // Left connected, this handler would close the reopened port at its first receive event and
    // the second reply could not be gathered.
    QObject::disconnect(closer);
    ASSERT_TRUE(control_.SetPortOpen(true));
    control_.SetInBufferCount(0);  // what was left of the first reply
    received_.clear();
    ASSERT_TRUE(control_.Output("/051015;"));
    ASSERT_TRUE(WaitUntil([&] { return received_.find(';') != std::string::npos; }));
    EXPECT_EQ(received_, "/0590361200DD;");
}

// A hold sleeps through a reply's line time and then lets the terminal wake
// the control when the rest is there. Whatever the reply does, it is read
// whole, and nothing that came is left waiting in the port: a reply time-out
// would otherwise take it for silence. How few wake-ups a hold costs and how
// soon after its last byte the reply is read depend on the machine's load,
// so workstation_line_benchmark shows them, not this test.
TEST_F(SerialControlTest, HeldReplyIsReadWholeWhateverItDoes) {
    const std::string request = "/051015;", reply = "/0590361200DD;";
    struct Case {
        const char* what;
        // Reply length announced to HoldReceive; it may differ from what really comes, and the
        // reply must be read all the same.
        std::size_t heldReply;
        simulator::Faults faults;
        std::string expected;
        // Whether the receive buffer is emptied right after the hold begins.
        bool emptied = false;
    };
    const simulator::Faults none;
    simulator::Faults late, varying, pieces, refusal, broken;
    // At 9600 baud request and reply take 8 + 14 = 22 characters, about 23 ms, so 40 ms puts the
    // reply well past the planned hold.
    late.delay = std::chrono::milliseconds(40);
    varying.delay = std::chrono::milliseconds(0);
    varying.delayMax = std::chrono::milliseconds(3);
    pieces.fragmentSize = 3;
    pieces.fragmentGap = std::chrono::milliseconds(20);
    refusal.errorAnswer = true;
    // Six characters of the reply are sent, /05903, and no semicolon ever follows.
    broken.truncateTo = 6;
    const Case cases[] = {
        {"the reply's own length", reply.size(), none, reply},
        {"longer than the reply", reply.size() + 40, none, reply},
        {"shorter than the reply", 5, none, reply},
        // A hold of many seconds: only its end on emptying lets the reply in.
        {"emptied during the hold", 100000, none, reply, true},
        {"a reply later than the hold", reply.size(), late, reply},
        {"a reply late by a varying delay", reply.size(), varying, reply},
        {"a reply in pieces", reply.size(), pieces, reply},
        {"a short refusal", reply.size(), refusal, "/05FF04;"},
        {"a broken reply", reply.size(), broken, "/05903"},
    };
    // The simulator must send at the speed set in the control: a hold is planned from the line
    // time of a character, about 1.04 ms at 9600 baud with 10 bits.
    sim_.SetPacing(9600);
    ASSERT_TRUE(control_.SetSettings("9600,n,8,1"));
    ASSERT_TRUE(control_.SetPortOpen(true));
    for (const Case& c : cases) {
        ASSERT_TRUE(sim_.SetFaults(5, c.faults));
        events_.clear();
        received_.clear();
        ASSERT_TRUE(control_.Output(request));
        // The hold follows the request it belongs to and counts both directions: the request's
        // characters must leave before the reply's can come.
        control_.HoldReceive(request.size(), c.heldReply);
        if (c.emptied) control_.SetInBufferCount(0);
        // Waits for a length, not for a semicolon, because the broken reply has none. A failed
        // expectation lets the remaining rows run.
        EXPECT_TRUE(WaitUntil([&] { return received_.size() >= c.expected.size(); }, 3000)) << c.what;
        EXPECT_EQ(received_, c.expected) << c.what;
        EXPECT_EQ(control_.InBufferCount(), 0) << c.what;
        for (int e : events_) EXPECT_EQ(e, comEvReceive) << c.what;
    }
}

// The receive event of a held reply sends the next telegram, held or not:
// one not held is heard byte by byte again, however short its reply.
TEST_F(SerialControlTest, ATelegramSentWithoutAHoldFromTheReceiveEventIsHeardAsBefore) {
    const std::string request = "/051015;", reply = "/0590361200DD;", refusal = "/05FF04;";
    sim_.SetPacing(9600);
    ASSERT_TRUE(control_.SetSettings("9600,n,8,1"));
    ASSERT_TRUE(control_.SetPortOpen(true));
    bool sentAgain = false;
    QObject::connect(&control_, &SerialControl::OnComm, [&] {
        // The fixture's handler was connected first, so received_ already includes the text of
        // this event. The request is repeated once, when the first reply is whole; the flag keeps
        // later events from sending again.
        if (sentAgain || received_ != reply) return;
        sentAgain = true;
        simulator::Faults once;
        once.errorAnswer = true;
        // Limits the refusal to one reply, the one to the request sent below.
        once.replies = 1;
        ASSERT_TRUE(sim_.SetFaults(5, once));
        control_.SetInBufferCount(0);
        // No HoldReceive follows. The refusal has 8 characters, so a hold left over from the first
        // telegram would be waiting for 14 that do not come.
        ASSERT_TRUE(control_.Output(request));
    });
    ASSERT_TRUE(control_.Output(request));
    control_.HoldReceive(request.size(), reply.size());
    // Both answers together: 14 + 8 = 22 characters.
    EXPECT_TRUE(WaitUntil([&] { return received_.size() >= reply.size() + refusal.size(); }, 3000));
    EXPECT_EQ(received_, reply + refusal);
}

// The device may go while the control sleeps through a hold, while the
// terminal holds the wake-up for the rest, or after the reply was overdue:
// each time the port closes and writes say why.
TEST(SerialControlVanishTest, DeviceThatGoesDuringAHoldClosesThePort) {
    struct Case {
        const char* what;
        // Counted from the start of the hold: 5 ms falls into the sleep, 25 ms into the wait for
        // the rest, 80 ms after both.
        int goesAfterMs;
    };
    // At 9600 baud a hold for 8 + 14 characters sleeps about 22 ms and
    // awaits the rest until about 30 ms.
    const Case cases[] = {{"sleeping", 5}, {"awaiting the rest", 25}, {"overdue", 80}};
    for (const Case& c : cases) {
        // Every row needs its own simulator and control, since stopping the simulator takes the
        // terminal away for good.
        simulator::Simulator sim;
        ASSERT_TRUE(sim.AddController({5, "36", "12", "0103", "DEMO", {}}));
        simulator::Faults silent;
        // The controller gives no answer, so the hold runs its full course and no reply can end it
        // before the terminal goes.
        silent.silent = true;
        ASSERT_TRUE(sim.SetFaults(5, silent));
        ASSERT_TRUE(sim.Start());
        setenv("TAVO_COM7", sim.SlavePath().c_str(), 1);
        SerialControl control;
        control.SetRThreshold(1);
        ASSERT_TRUE(control.SetCommPort(kCom));
        ASSERT_TRUE(control.SetSettings("9600,n,8,1"));
        ASSERT_TRUE(control.SetPortOpen(true));
        ASSERT_TRUE(control.Output("/051015;"));
        control.HoldReceive(8, 14);
        // Runs the event loop instead of sleeping, so that the hold's own timers advance up to the
        // chosen moment.
        RunEventsFor(c.goesAfterMs);
        sim.Stop();
        EXPECT_TRUE(WaitUntil([&] { return !control.PortOpen(); }, 3000)) << c.what;
        EXPECT_EQ(control.Output("/051015;").errorNumber, kErrPortNotOpen) << c.what;
        unsetenv("TAVO_COM7");
    }
}

TEST_F(SerialControlTest, OpeningTwiceIsPortAlreadyOpen) {
    ASSERT_TRUE(control_.SetPortOpen(true));
    EXPECT_EQ(control_.SetPortOpen(true).errorNumber, kErrPortAlreadyOpen);
    // A second control on the same device meets the same refusal as a second opening by the first,
    // and the message names the device path.
    SerialControl other;
    ASSERT_TRUE(other.SetCommPort(kCom));
    const platform::Result r = other.SetPortOpen(true);
    EXPECT_EQ(r.errorNumber, kErrPortAlreadyOpen);
    EXPECT_NE(Worded(r).find(sim_.SlavePath()), std::string::npos) << Worded(r);
    // The port number cannot be changed while the port is open.
    EXPECT_EQ(control_.SetCommPort(2).errorNumber, kErrPortAlreadyOpen);
    ASSERT_TRUE(control_.SetPortOpen(false));
    // Closing the first control releases the device, so the other can now take it.
    EXPECT_TRUE(other.SetPortOpen(true));
}

TEST_F(SerialControlTest, SettingsTextIsKeptExactlyAndBadOnesRefused) {
    struct Case {
        const char* text;
        bool ok;
    };
    // Spaces and either letter case are accepted, and Settings returns the text as given, not
    // tidied: " 9600 ,N, 8 ,1" keeps its spaces.
    const Case table[] = {
        {"9600,n,7,1", true},   {"19200,E,8,2", true},  {"14400,O,7,1", true}, {" 9600 ,N, 8 ,1", true},
        {"9600,x,7,1", false},  {"9600,n,7", false},    {"abc,n,8,1", false},  {"9600,n,9,1", false},
        {"9600,n,8,3", false},  {"9600,n,8,1,1", false}, {"", false},
    };
    ASSERT_TRUE(control_.SetPortOpen(true));
    for (const Case& c : table) {
        // What the previous row left in force. After " 9600 ,N, 8 ,1" is taken, the refused
        // "9600,x,7,1" must leave that text standing.
        const std::string before = control_.Settings();
        const platform::Result r = control_.SetSettings(c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text << " " << r.key << " " << r.detail;
        if (c.ok) {
            EXPECT_EQ(control_.Settings(), c.text);
        } else {
            EXPECT_EQ(r.errorNumber, kErrInvalidSettings) << c.text;
            EXPECT_EQ(control_.Settings(), before) << c.text;
        }
    }
    EXPECT_EQ(control_.SetHandshaking(4).errorNumber, kErrInvalidSettings);
    EXPECT_TRUE(control_.SetHandshaking(2));
    // Port 0 is out of range too, but with the port open that state is reported first; on a closed
    // port the same call gives kErrInvalidSettings.
    EXPECT_EQ(control_.SetCommPort(0).errorNumber, kErrPortAlreadyOpen);
}

TEST_F(SerialControlTest, PortNumberOutsideTheRangeIsRefused) {
    EXPECT_EQ(control_.SetCommPort(0).errorNumber, kErrInvalidSettings);
    EXPECT_EQ(control_.SetCommPort(100).errorNumber, kErrInvalidSettings);
    // A refused number leaves the earlier choice, 7, in place.
    EXPECT_EQ(control_.CommPort(), kCom);
}

TEST_F(SerialControlTest, MissingDeviceFailsToOpenWithItsPath) {
    setenv("TAVO_COM9", "/dev/no-such-serial-device", 1);
    ASSERT_TRUE(control_.SetCommPort(9));
    // SetCommPort accepted the number without looking for the device; the missing path shows when
    // the port is opened.
    const platform::Result r = control_.SetPortOpen(true);
    unsetenv("TAVO_COM9");
    EXPECT_EQ(r.errorNumber, kErrPortOpenFailed);
    EXPECT_NE(Worded(r).find("/dev/no-such-serial-device"), std::string::npos) << Worded(r);
    EXPECT_FALSE(control_.PortOpen());
    EXPECT_EQ(control_.Output("/051015;").errorNumber, kErrPortNotOpen);
}

TEST_F(SerialControlTest, VanishedDeviceClosesThePortAndWritesSayWhy) {
    ASSERT_TRUE(control_.SetPortOpen(true));
    const std::string path = sim_.SlavePath();
    sim_.Stop();
    // The control notices the loss by itself, without a write, once the event loop runs.
    ASSERT_TRUE(WaitUntil([&] { return !control_.PortOpen(); }));
    const platform::Result r = control_.Output("/051015;");
    EXPECT_EQ(r.errorNumber, kErrPortNotOpen);
    // The reason for the closing is kept: a later write still names the lost device.
    EXPECT_NE(Worded(r).find(path), std::string::npos) << Worded(r);
}

// The control carries no language: each refusal names its message label and
// the value, and the shipped language files word it.
TEST_F(SerialControlTest, RefusalsAreWordedByTheLanguageFile) {
    // The port must be open for the row that opens it again to be refused.
    ASSERT_TRUE(control_.SetPortOpen(true));
    struct Case {
        // Run inside the loop below, not while the table is built.
        std::function<platform::Result()> refused;
        // The French texts are single-byte Windows-1252: \xE8 is e with a grave accent.
        std::string english, french;
    };
    const std::string path = sim_.SlavePath();
    const Case table[] = {
        {[&] { return control_.SetSettings("abc,E,8,1"); }, "Invalid port settings: \"abc,E,8,1\"",
         "Param\xE8tres du port non valides : \"abc,E,8,1\""},
        {[&] { return control_.SetHandshaking(4); }, "Invalid flow control: 4", "Contr\xF4le de flux non valide : 4"},
        {[&] { return control_.SetPortOpen(true); }, "The port " + path + " is already open",
         "Le port " + path + " est d\xE9j\xE0 ouvert"},
        {[&] {
             // A fresh, closed control is needed: the open one would answer that its port is
             // already open before looking at the number 100.
             SerialControl closed;
             return closed.SetCommPort(100);
         },
         "Invalid port number: 100", "Num\xE9ro de port non valide : 100"},
    };
    // Separate label sets, so the shared ones keep their wording for other tests.
    MessageLabels english, french;
    ASSERT_TRUE(ApplyLanguageToMessages(platform::JoinPath(platform::ProgramFolder(), "TAVOvisualEn.LNG"), english));
    ASSERT_TRUE(ApplyLanguageToMessages(platform::JoinPath(platform::ProgramFolder(), "TAVOvisualFr.LNG"), french));
    for (const Case& c : table) {
        const platform::Result r = c.refused();
        ASSERT_FALSE(r);
        // One result is worded twice, which shows that it holds no text of either language.
        EXPECT_EQ(FailureText(r, english), c.english);
        EXPECT_EQ(FailureText(r, french), c.french);
    }
}

}  // namespace
}  // namespace tavo::core
