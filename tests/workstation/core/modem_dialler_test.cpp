// Dialling, hang-up, a dropped line and the SIM PIN, end to end through the
// real serial control against the simulator's modem on a pseudo-terminal.
#include "workstation/core/modem_dialler.h"

#include <gtest/gtest.h>

#include <QTimer>
#include <deque>
#include <functional>

#include "tests/workstation/core/link_fixture.h"

namespace tavo::core::testing {
namespace {

// The read that is polled cyclically. It goes to controller 05, the number the fault cases further
// down set their faults on.
const std::string kRead = ReadTelegram("05", 0x10, 8);

// Pauses shortened so that a call takes milliseconds; the simulated modem's
// guard time is shorter still, so every escape meets it.
ModemTimings FastTimings() {
    ModemTimings t;
    // Milliseconds, three times the 20 ms guard that UseModem gives the simulated modem.
    t.guardBeforeEscape = 60;
    t.escapeReply = 400;
    t.guardAfterEscape = 60;
    t.hangUpReply = 600;
    t.initPause = 40;
    t.pinQueryReply = 500;
    t.pinReply = 1000;
    t.dtrDrop = 10;
    t.callSecond = 100;  // a call time-out of n "seconds" lasts n tenths
    return t;
}

// Puts a dialler on the engine, window and port of LinkTest and answers its message boxes from a
// script. A test calls UseModem first if it wants a modem, then drives the dialler and judges the
// outcome by the messages shown, the window's record, the port state and the simulator's log.
class ModemDiallerTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Records the text, then takes the next scripted answer. With none left the answer is No,
        // so a retry question ends the call instead of dialling without end.
        platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            if (answers.empty()) return platform::MsgAnswer::No;
            const platform::MsgAnswer a = answers.front();
            answers.pop_front();
            return a;
        });
        engine->Lists().AppendCyclic(Entry(kRead, "W1"));
        comm.SetRThreshold(1);  // as the link window's load sets it
        // The settings are copied, changed and handed back, which keeps the other retry values.
        // Three call "seconds" of 100 ms make a dial time-out of 300 ms.
        LinkRetrySettings retry = engine->Retry();
        retry.TimeoutLlamada = 3;
        engine->SetRetry(retry);
        engine->SetReplyTimeoutMs(kTimeoutMs);
        dialler = std::make_unique<ModemDialler>(*engine, window, modem, store, MessageLabels::Shared(), FastTimings());
        ModemDialler::Windows w;
        // Plays the PIN window: counts the opening and, if the test supplied a PIN, sends it from
        // inside the dialler's own query, as a user typing into an open window would.
        w.showPinWindow = [this] {
            ++pinWindows;
            if (!pinToType.empty()) dialler->EnviarPIN(pinToType);
        };
        dialler->SetWindows(w);
    }
    void TearDown() override {
        // The dialler was built on the engine, window and modem, so it goes before the base class
        // takes its part down.
        dialler.reset();
        LinkTest::TearDown();
    }
    // The simulator again, now with a modem in front of its controllers.
    void UseModem(simulator::ModemConfig config) {
        // The modem is configured while the simulator is stopped. The port variable is set after
        // the restart because the pseudo-terminal's path may differ from the earlier one.
        sim.Stop();
        // Overrides whatever guard time the test's configuration carries, to keep it below
        // FastTimings.
        config.guardTime = std::chrono::milliseconds(20);
        sim.SetModem(config);
        ASSERT_TRUE(sim.Start().ok);
        setenv(("TAVO_COM" + std::to_string(kComPort)).c_str(), sim.SlavePath().c_str(), 1);
    }
    // Keeps the log's order and leaves out the telegrams meant for the controllers, so tests can
    // compare the exact sequence of AT lines.
    std::vector<std::string> ModemLines() const {
        std::vector<std::string> lines;
        for (const auto& e : sim.Log()) {
            if (e.verdict == "modem") lines.push_back(e.telegram);
        }
        return lines;
    }
    std::string Text(const char* label) const { return MessageLabels::Shared().Text(label); }
    // A failed call shows its reason and the retry question in one message, parted by a line
    // break.
    std::string Question(const char* label) const { return Text(label) + "\n" + Text("LblReintentar"); }
    bool Asked(const std::string& text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }

    // Named after the running test, so that what one test stores is not read by another.
    platform::SettingsStore store{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::unique_ptr<ModemDialler> dialler;
    std::deque<platform::MsgAnswer> answers;
    int pinWindows = 0;
    std::string pinToType;
};

TEST_F(ModemDiallerTest, DialsPollsThroughTheModemAndHangsUp) {
    UseModem({});
    // The blanks around the number must be gone both from the stored command and from the line the
    // modem gets.
    ASSERT_TRUE(dialler->Llamar("ATZ", " 0123 ", 0));
    EXPECT_TRUE(modem.ModemLineUp);
    EXPECT_FALSE(modem.ModemDialling);
    EXPECT_FALSE(modem.ModemCommandMode);
    EXPECT_TRUE(window.connections.back());
    EXPECT_EQ(store.GetString(kLinkSection, "NumeroAMarcar"), "ATDT0123");
    // A second reply shows that polling carries on over the line after the first telegram.
    ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= 2; }));
    EXPECT_EQ(dispatcher.calls[0].entry.Telegram, kRead);
    EXPECT_TRUE(messages.empty());

    ASSERT_TRUE(dialler->Colgar(true));
    EXPECT_EQ(messages.back(), Text("LblModemFinalizado"));
    EXPECT_FALSE(modem.ModemLineUp);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(sim.ModemLineUp());
    EXPECT_GE(window.hangUpHidden, 1);
    const std::vector<std::string> lines = ModemLines();
    // Three lines of dialling and two of hanging up. The stop here also keeps the two slices below
    // within the list.
    ASSERT_GE(lines.size(), 5u);
    // The initialisation string goes first, then a hang-up, and the number last.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 3),
              (std::vector<std::string>{"ATZ", "ATH", "ATDT0123"}));
    // With the line up the modem takes text as data, so "+++" has to bring it back to command mode
    // before ATH can work.
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), (std::vector<std::string>{"+++", "ATH"}));
}

TEST_F(ModemDiallerTest, EachFailedDialAsksItsOwnQuestionAndNoGivesUp) {
    struct Case {
        const char* number;
        const char* result;
        const char* label;
    };
    const Case cases[] = {{"111", "BUSY", "LblBusy"},           {"222", "NO ANSWER", "LblNoAnswer"},
                          {"333", "NO DIALTONE", "LblNoDialTone"}, {"444", "NO CARRIER", "LblNoCarrier"},
                          {"555", "ERROR", "LblErrorModem"}};
    simulator::ModemConfig config;
    // Results are looked up by the bare number, so they apply although type 1 dials with ATDP.
    for (const Case& c : cases) config.dialResults[c.number] = c.result;
    UseModem(config);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Without this, front() below would still be the question of the previous number.
        messages.clear();
        // No answer is scripted, so the question gets No and the call returns false after one try.
        EXPECT_FALSE(dialler->Llamar("", c.number, 1));
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.front(), Question(c.label));
        EXPECT_FALSE(modem.ModemLineUp);
        EXPECT_FALSE(modem.ModemDialling);
        EXPECT_FALSE(window.connections.back());
    }
}

TEST_F(ModemDiallerTest, BusyAnsweredYesDialsTheSameNumberAgain) {
    simulator::ModemConfig config;
    config.dialResults["111"] = "BUSY";
    UseModem(config);
    // Yes dials again and finds the line busy again; No then ends the call. That makes two dial
    // commands and two questions.
    answers = {platform::MsgAnswer::Yes, platform::MsgAnswer::No};
    EXPECT_FALSE(dialler->Llamar("", "111", 0));
    const std::vector<std::string> lines = ModemLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ATDT111"), 2);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Question("LblBusy")), 2);
}

TEST_F(ModemDiallerTest, DialTimeOutAnsweredNoHangsUpSoALateConnectLeavesNoLineUp) {
    simulator::ModemConfig config;
    config.answerDelay = std::chrono::milliseconds(700);  // after the call time-out of 300 ms
    UseModem(config);
    // The time-out comes at 300 ms, the question is answered No, and the dialler hangs up well
    // before the simulated answer due at 700 ms.
    EXPECT_FALSE(dialler->Llamar("", "0123", 0));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), Question("LblSeAgElTiMo"));
    testing_support::RunEventsFor(800);  // past the moment the answer would have come
    EXPECT_FALSE(sim.ModemLineUp());
    EXPECT_FALSE(modem.ModemLineUp);
    EXPECT_FALSE(comm.PortOpen());
    const std::vector<std::string> lines = ModemLines();
    // ATH as the last line shows that the call was ended at the modem and not merely given up by
    // the workstation.
    EXPECT_EQ(lines.back(), "ATH");
}

TEST_F(ModemDiallerTest, CancelDuringTheDialHangsUpAndSaysSo) {
    simulator::ModemConfig config;
    config.dialResults["999"] = "";  // never answers
    UseModem(config);
    // The user cancels once the number is being dialled.
    QTimer watch;
    // Llamar does not return until the call is over, but events run meanwhile, so the cancel comes
    // from a timer. Every 20 ms it looks for the dial command in the log; cancelling earlier would
    // test a different stage.
    QObject::connect(&watch, &QTimer::timeout, [this, &watch] {
        const std::vector<std::string> lines = ModemLines();
        if (std::find(lines.begin(), lines.end(), "ATDT999") == lines.end()) return;
        // Stopped before cancelling, so that a further tick cannot cancel twice while the hang-up
        // runs.
        watch.stop();
        dialler->CancelCall();
    });
    watch.start(20);
    EXPECT_FALSE(dialler->Llamar("", "999", 0));
    // Covers a call that ended before the dial command was seen; the timer would otherwise go on
    // ticking.
    watch.stop();
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Text("LblLlamadaCancelada"));
    // The request must be used up, or it would still stand when the next call begins.
    EXPECT_FALSE(modem.ModemCallCancelled);
    EXPECT_FALSE(modem.ModemDialling);
    EXPECT_FALSE(sim.ModemLineUp());
    const std::vector<std::string> lines = ModemLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "ATH");
}

TEST_F(ModemDiallerTest, LineDroppedWhilePollingIsReportedAndThePortClosed) {
    UseModem({});
    ASSERT_TRUE(dialler->Llamar("", "0123", 0));
    ASSERT_TRUE(WaitUntil([&] { return !dispatcher.calls.empty(); }));
    ASSERT_TRUE(sim.DropLine());
    // The test makes no further call to the dialler: the drop has to be noticed from what arrives
    // on the port while events run.
    ASSERT_TRUE(WaitUntil([&] { return !modem.ModemLineUp; }));
    EXPECT_EQ(messages.back(), Text("LblModemColgado"));
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(window.connections.back());
    EXPECT_GE(window.hangUpHidden, 1);
}

TEST_F(ModemDiallerTest, SimAskingForItsPinGetsItAndThePinGoesNowhereElse) {
    simulator::ModemConfig config;
    config.pin = "4321";
    UseModem(config);
    // Recording is switched on before the PIN is sent, so that the search of the traces below
    // covers a recorded exchange.
    engine->SetRecording(true, "");
    pinToType = "4321";
    // The query finds the SIM asking, opens the window, and the window's callback sends the PIN
    // before the query returns.
    dialler->PinQuery();
    EXPECT_EQ(pinWindows, 1);
    EXPECT_EQ(messages.back(), Text("LblModemPinOk"));
    bool ready = false;
    // The state is copied out inside the callback; the modem reference is not kept beyond it.
    sim.WithModem([&](const simulator::Modem& m) { ready = m.SimState() == "READY"; });
    EXPECT_TRUE(ready);
    const std::vector<std::string> lines = ModemLines();
    // Proves that the PIN did travel to the modem, without which the searches below would pass for
    // no reason.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "AT+CPIN=4321"), lines.end());
    // Echoed by the modem, yet in no trace, log or store of the workstation.
    EXPECT_EQ(engine->EventLog().Text().find("4321"), std::string::npos);
    for (Trace t : {Trace::LXivato, Trace::LCommOut, Trace::LEntraCommManual}) {
        for (const std::string& line : engine->TraceLines(t).Lines()) EXPECT_EQ(line.find("4321"), std::string::npos);
    }
    for (const char* name : {"IniModem", "NumeroAMarcar", "ModemSelect"}) {
        EXPECT_EQ(store.GetString(kLinkSection, name).find("4321"), std::string::npos);
    }
}

TEST_F(ModemDiallerTest, WrongOrMalformedPinIsRefused) {
    simulator::ModemConfig config;
    config.pin = "4321";
    UseModem(config);
    // Well formed but wrong, so this one is sent and refused by the SIM.
    dialler->EnviarPIN("1111");
    EXPECT_EQ(messages.back(), Text("LblModemPinError"));
    // Drops the line of that first attempt, so that the final check counts the malformed ones
    // alone.
    sim.ClearLog();
    // Three digits, nine digits, a letter, a line end that would smuggle in a second command, and
    // nothing. They get the same message as a wrong PIN but are turned down before sending.
    for (const char* bad : {"123", "123456789", "12a4", "1234\r\nATD5", ""}) {
        dialler->EnviarPIN(bad);
        EXPECT_EQ(messages.back(), Text("LblModemPinError")) << bad;
    }
    EXPECT_TRUE(ModemLines().empty());  // nothing reached the modem
}

TEST_F(ModemDiallerTest, PinQueryReportsReadyAndBlockedSims) {
    // The default configuration has no PIN, so the SIM reports itself ready.
    UseModem({});
    dialler->PinQuery();
    EXPECT_EQ(messages.back(), Text("LblModemNoPin"));
    simulator::ModemConfig blocked;
    blocked.pin = "4321";
    // A blocked SIM wants its PUK. Offering the PIN window would be pointless, hence the count of
    // zero at the end.
    blocked.simBlocked = true;
    UseModem(blocked);
    dialler->PinQuery();
    EXPECT_EQ(messages.back(), Text("LblModemPuk"));
    EXPECT_EQ(pinWindows, 0);
}

// Asked for in the middle of a hang-up (no line up), every other dialogue
// with the modem, and offline working, which would close the port, wait
// for it: the hang-up goes on alone and ends as it would have.
TEST_F(ModemDiallerTest, NothingElseReachesTheModemOrThePortWhileAHangUpRuns) {
    simulator::ModemConfig config;
    config.pin = "4321";
    UseModem(config);
    struct Case {
        const char* what;
        std::function<void()> action;
    };
    // Dialling and hanging up report their refusal by returning false. The other three return
    // nothing, so the log, messages and port state below have to show that they did nothing.
    const Case cases[] = {
        {"dial", [this] { EXPECT_FALSE(dialler->Llamar("ATZ", "0123", 0)); }},
        {"hang-up", [this] { EXPECT_FALSE(dialler->Colgar(true)); }},
        {"PIN query", [this] { dialler->PinQuery(); }},
        {"PIN", [this] { dialler->EnviarPIN("4321"); }},
        {"offline", [this] { engine->MtrabajarSinConexion_Click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim.ClearLog();
        messages.clear();
        bool tried = false;
        // Fires 30 ms into the hang-up, half of guardBeforeEscape. The assertion makes sure the
        // action really falls inside it and not after its end.
        QTimer::singleShot(FastTimings().guardBeforeEscape / 2, [&] {
            ASSERT_TRUE(modem.ModemHangUpRunning);
            tried = true;
            c.action();
        });
        // Events run inside this call, which is how the timer gets its turn. The argument false
        // asks for no closing message, so a message seen below would come from the intruding
        // action.
        EXPECT_TRUE(dialler->Colgar(false));
        EXPECT_TRUE(tried);
        // One ATH and nothing else: neither the intruder's commands nor a second hang-up.
        EXPECT_EQ(ModemLines(), std::vector<std::string>({"ATH"}));
        // The streamed front() is evaluated only when the check fails, and then the list has an
        // element.
        EXPECT_TRUE(messages.empty()) << messages.front();
        EXPECT_EQ(pinWindows, 0);
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_FALSE(modem.ModemLineUp);
        EXPECT_FALSE(modem.ModemHangUpRunning);
        EXPECT_FALSE(modem.ModemCommandMode);
        EXPECT_FALSE(sim.ModemLineUp());
    }
    // Asked of the SIM itself after the last case: it still wants its PIN, so the one given during
    // the hang-up was not delivered.
    bool pinWanted = false;
    sim.WithModem([&](const simulator::Modem& m) { pinWanted = m.SimState() == "SIM PIN"; });
    EXPECT_TRUE(pinWanted) << "a PIN reached the SIM";
}

TEST_F(ModemDiallerTest, ModemThatAnswersNothingIsReportedInDialAndHangUp) {
    // No modem in front: the controllers ignore AT commands.
    EXPECT_FALSE(dialler->Llamar("", "0123", 0));
    EXPECT_EQ(messages.back(), Text("LblNoModem"));
    EXPECT_FALSE(modem.ModemDialling);
    // Cleared so that the second report is known to come from the hang-up.
    messages.clear();
    EXPECT_FALSE(dialler->Colgar(true));
    EXPECT_EQ(messages.back(), Text("LblNoModem"));
    // A hang-up that fails for want of an answer must still release the port.
    EXPECT_FALSE(comm.PortOpen());
}

// The moments at which the far side can hang up while the workstation polls
// through the modem. Each one is brought about on purpose: the simulator
// drops the line from inside the workstation's own steps and returns once
// "NO CARRIER" can be read, so no case waits for luck.
enum class DropMoment {
    BehindAReply,         // read the reply, then it comes before the next telegram goes
    InTheReplysWrite,     // the reply and "NO CARRIER" in one write
    AtAReplyTimeOut,      // no reply; it comes as the time-out resends
    InABadReplyPause,     // an invalid reply; it comes while the engine waits
    BehindAOneShotReply,  // a queued command answered, the next one waiting
};

// The name serves both as the suffix of the test's name and as the text printed on failure.
struct DropCase {
    const char* name;
    DropMoment moment;
};

// GoogleTest finds this by the type's namespace; without it a failing case would be printed as raw
// bytes.
void PrintTo(const DropCase& c, std::ostream* os) { *os << c.name; }

class LineDropTest : public ModemDiallerTest, public ::testing::WithParamInterface<DropCase> {};

// Each case starts polling, brings the drop about at its own moment, and then expects the same
// end: one message, the port closed, no timer or wait left running, and nothing logged or sent
// after the message.
TEST_P(LineDropTest, IsToldOnceAndThePortClosedWithNothingMoreSent) {
    const DropMoment moment = GetParam().moment;
    UseModem({});
    // Two latches: polling is set by the first cyclic reply, which prepares the case, and dropped
    // once the drop is made or ordered. Together they keep the handlers below from acting twice.
    bool polling = false;
    bool dropped = false;
    auto drop = [&] {
        // Set before the call, so that a handler running as a result finds the drop already made.
        dropped = true;
        ASSERT_TRUE(sim.DropLine());
    };
    dispatcher.onReply = [&](char mode, const TelegramEntry&) {
        if (dropped) return;
        // Mode '1' marks the reply to a queued one-shot command. Dropping at the first of them
        // leaves the second still waiting in its list.
        if (mode == '1') {
            if (moment == DropMoment::BehindAOneShotReply) drop();
            return;
        }
        if (polling) return;
        polling = true;
        simulator::Faults faults;
        // The fault spoils a single reply, so one time-out or one bad reply follows and not a
        // series.
        faults.replies = 1;
        switch (moment) {
            case DropMoment::BehindAReply: drop(); break;
            case DropMoment::InTheReplysWrite:
                // The line goes down later, with the next reply, but is marked now so that the log
                // handler does not drop it a second time.
                dropped = true;
                ASSERT_TRUE(sim.DropLineWithNextReply());
                break;
            case DropMoment::AtAReplyTimeOut:
                faults.silent = true;
                sim.SetFaults(5, faults);
                break;
            case DropMoment::InABadReplyPause:
                faults.badChecksum = true;
                sim.SetFaults(5, faults);
                break;
            case DropMoment::BehindAOneShotReply:
                // Two commands are queued: the first reply triggers the drop, and the second
                // command must then not be sent.
                engine->Lists().AppendOneShot(Entry(protocol::AddChecksum("/0510"), "W1", "Identity"));
                engine->Lists().AppendOneShot(Entry(protocol::AddChecksum("/0710"), "W1", "Identity"));
                break;
        }
    };
    std::vector<std::string> loggedAfter, sentAfter;
    // Serves the cases whose moment shows in the event log, and collects what is logged once the
    // drop has been reported.
    QObject::connect(engine.get(), &LinkEngine::EventLogAppended, [&](const std::string& text) {
        if (!messages.empty()) loggedAfter.push_back(text);
        const bool timeOut = text.starts_with(Text("LblAgotoTiempo"));
        // The comparison picks the right kind of line. In the time-out case a time-out text gives
        // true == true and drops; in the bad-reply case a line that is not a time-out gives false
        // == false and drops. A time-out text in the bad-reply case gives false == true and is
        // passed over.
        if (polling && !dropped && (moment == DropMoment::AtAReplyTimeOut) == timeOut) drop();
    });
    QObject::connect(engine.get(), &LinkEngine::TraceAdded, [&](Trace which, const std::string& line) {
        // A message on record means the drop was told, so an outgoing line from here on is one too
        // many.
        if (which == Trace::LCommOut && !messages.empty()) sentAfter.push_back(line);
    });

    // The handlers are connected before the call, so that no reply or log line is missed once
    // polling starts.
    ASSERT_TRUE(dialler->Llamar("", "0123", 0));
    ASSERT_TRUE(WaitUntil([&] { return !modem.ModemLineUp; }));
    // Guards against a pass in which the line went down for some other reason than the planned
    // one.
    EXPECT_TRUE(dropped);
    // Long enough for a reply timer, a bad-reply pause or a resend that
    // should not be there any more.
    RunEventsFor(3 * kTimeoutMs);
    // Comparing the whole list also catches a second report of the same drop.
    EXPECT_EQ(messages, std::vector<std::string>{Text("LblModemColgado")});
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_FALSE(window.connections.back());
    EXPECT_GE(window.hangUpHidden, 1);
    EXPECT_FALSE(engine->ReplyTimerEnabled());
    EXPECT_FALSE(engine->WaitLoopActive());
    EXPECT_TRUE(loggedAfter.empty()) << loggedAfter.front();
    EXPECT_TRUE(sentAfter.empty()) << sentAfter.front();
    EXPECT_FALSE(sim.ModemLineUp());
}

// The final function names each instance after its case, giving readable names in place of
// numbers. GoogleTest wants such names unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Moments, LineDropTest,
    ::testing::Values(DropCase{"BehindAReply", DropMoment::BehindAReply},
                      DropCase{"InTheReplysWrite", DropMoment::InTheReplysWrite},
                      DropCase{"AtAReplyTimeOut", DropMoment::AtAReplyTimeOut},
                      DropCase{"InABadReplyPause", DropMoment::InABadReplyPause},
                      DropCase{"BehindAOneShotReply", DropMoment::BehindAOneShotReply}),
    [](const ::testing::TestParamInfo<DropCase>& info) { return std::string(info.param.name); });

TEST(ModemResultLines, EachLineIsReadOnItsOwnAndOkMustStandAlone) {
    const auto table = ModemResultStrings();
    struct Case {
        const char* line;
        int index;
    };
    // The index is the place in the result table, -1 for none. "CONNECT 9600" matches although
    // more follows the word, but "BOOKS" is no OK in spite of the letters inside it. The echoes
    // "AT+CPIN?" and "ATH" are no results either, and "+CME ERROR: 16" counts as a plain ERROR.
    const Case cases[] = {{"OK", 0},           {"CONNECT 9600", 1},   {"RING", 2},          {"NO CARRIER", 3},
                          {"ERROR", 4},        {"+CME ERROR: 16", 4}, {"NO DIALTONE", 6},   {"BUSY", 7},
                          {"NO ANSWER", 8},    {"+CMTI: \"SM\",3", 9}, {"+CPIN: READY", 10}, {"+CPIN: SIM PIN", 11},
                          {"+CPIN: SIM PUK", 12}, {"AT+CPIN?", -1},    {"ATH", -1},          {"BOOKS", -1},
                          {"", -1}};
    for (const Case& c : cases) EXPECT_EQ(ModemResultIndexOfLine(c.line, table), c.index) << c.line;
}

}  // namespace
}  // namespace tavo::core::testing
