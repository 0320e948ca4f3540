/*
 * Drives the link engine against simulated controllers 05 and 07 and checks which telegrams reach
 * the line, in what order, and what the window, dispatcher, messages and event log get from it. A
 * typical test fills the cyclic list, calls Load to open the port and send the first telegram,
 * queues one-shot entries, and then runs the event loop until the simulator's log or the
 * dispatcher has enough. Entries queued straight after Load therefore go out behind the first
 * cyclic telegram. Polling does not stop while a test waits, so the received list is often cut to
 * a fixed length before it is compared.
 */
#include "workstation/core/link_engine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "platform/settings_store.h"

#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/message_labels.h"

namespace tavo::core::testing {
namespace {

// Peripherals 05 and 07 are the two controllers the fixture adds; each constant differs from the
// others, so a received list shows exactly which entry was polled.
const std::string kA = ReadTelegram("05", 0x10, 8);
const std::string kB = ReadTelegram("07", 0x00, 4);
const std::string kC = ReadTelegram("05", 0x20, 2);
const std::string kD = ReadTelegram("07", 0x08, 1);
const std::string kSilent = ReadTelegram("09", 0x00, 1);  // no controller 09 on the bus

// Looks the expected wording up by key in the shared table, so the checks follow a changed text
// instead of fixing it here.
const std::string& Label(const char* name) { return MessageLabels::Shared().Text(name); }

// Seven telegrams are two full rounds of three and the start of a third, which shows the wrap from
// the last entry to the first twice.
TEST_F(LinkTest, PollsTheCyclicListInOrderAndHandsEveryReplyOver) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Lists().AppendCyclic(Entry(kB, "W2"));
    engine->Lists().AppendCyclic(Entry(kC, "W3"));
    engine->Load(nullptr);
    ASSERT_TRUE(WaitForTelegrams(7));
    auto got = Received();
    got.resize(7);
    EXPECT_EQ(got, (std::vector<std::string>{kA, kB, kC, kA, kB, kC, kA}));
    // A telegram goes out after the reply before it was dispatched, so seven sent telegrams mean
    // at least six dispatched replies.
    ASSERT_GE(dispatcher.calls.size(), 6u);
    EXPECT_EQ(dispatcher.calls[1].mode, 'F');
    EXPECT_EQ(dispatcher.calls[1].entry.Caption, "W2");
    // The reply repeats the peripheral number and returns the telegram's code with its high bit
    // set: 17 hex comes back as 97, as 10 comes back as 90 in the next test.
    EXPECT_EQ(dispatcher.calls[1].entry.Reply.substr(0, 5), "/0797");
    EXPECT_EQ(window.connections, std::vector<bool>{true});
    EXPECT_EQ(window.menuRefreshes, 1);
    EXPECT_TRUE(engine->EventLog().Text().empty()) << engine->EventLog().Text();
}

// The first telegram is already out when the query is queued, so the reply to kA releases it. The
// cycle then goes on with kB, the entry that was due, and does not start over at kA.
TEST_F(LinkTest, SendsAQueuedOneShotRightAfterTheNextReplyThenResumesTheCycle) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Lists().AppendCyclic(Entry(kB, "W2"));
    engine->Load(nullptr);
    const std::string query = protocol::AddChecksum("/0710");
    engine->Lists().AppendOneShot(Entry(query, "W2", "ModelQuery"));
    ASSERT_TRUE(WaitForTelegrams(4));
    auto got = Received();
    got.resize(4);
    EXPECT_EQ(got, (std::vector<std::string>{kA, query, kB, kA}));
    // Replies to cyclic entries are dispatched with mode 'F' and replies to queued ones with '1',
    // so the first '1' belongs to the query.
    auto oneShot = std::find_if(dispatcher.calls.begin(), dispatcher.calls.end(),
                                [](const auto& c) { return c.mode == '1'; });
    ASSERT_NE(oneShot, dispatcher.calls.end());
    EXPECT_EQ(oneShot->entry.Reply.substr(0, 5), "/0790");
    EXPECT_FALSE(engine->Lists().QueuePending());
}

// The silent entry stays in the cyclic list after it is given up: the second round tries it twice
// again. The six telegrams take four time-outs, 4 x 250 ms = 1 s, well inside the 5 s that
// WaitForTelegrams allows.
TEST_F(LinkTest, GivesUpACyclicEntryAtItsLastTimeoutMarksItsWindowAndPollsTheNext) {
    engine->Lists().AppendCyclic(Entry(kSilent, "Sin respuesta"));
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    ASSERT_TRUE(WaitForTelegrams(6));
    auto got = Received();
    got.resize(6);
    // With three attempts an unanswered entry goes out twice and is given up
    // at its second time-out; the next entry goes out at once.
    EXPECT_EQ(got, (std::vector<std::string>{kSilent, kSilent, kA, kSilent, kSilent, kA}));
    ASSERT_FALSE(window.marked.empty());
    // The window is found by the caption of the entry that was given up, so the caption must reach
    // the window unchanged.
    EXPECT_EQ(window.marked[0], std::make_pair(std::string("Sin respuesta"), Label("LblErrorQueMesVaCostar")));
    EXPECT_TRUE(EventLogHas(Label("LblAgotoTiempo")));
    EXPECT_TRUE(EventLogHas(Label("LblNoRespoTrama") + kSilent));
}

// Both queued telegrams address the absent controller 09. The ordinary one goes out three times
// and the manual one twice, so five time-outs, about 1.25 s, pass before the cycle resumes.
TEST_F(LinkTest, GivesUpOneShotEntriesAndNotesOnlyTheUnansweredManualTelegram) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    const std::string other = protocol::AddChecksum("/0910");
    engine->Lists().AppendOneShot(Entry(other, "", "ModelQuery"));
    engine->QueueManualTelegram("/0917000001", true);
    const std::string manual = protocol::AddChecksum("/0917000001");
    // A second kA is sent only when the queue has been worked off, so its arrival marks the end of
    // both entries and guarantees the seven telegrams compared below.
    ASSERT_TRUE(WaitUntil([&] {
        auto got = Received();
        return std::count(got.begin(), got.end(), kA) >= 2;
    }));
    auto got = Received();
    got.resize(7);
    EXPECT_EQ(got, (std::vector<std::string>{kA, other, other, other, manual, manual, kA}));
    // This trace holds manual traffic only: the ordinary query also went unanswered but must leave
    // no line in it.
    const auto& notes = engine->TraceLines(Trace::LEntraCommManual).Lines();
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], manual + " (El TAVO no responde !!)");
    EXPECT_FALSE(engine->Lists().QueuePending());
    // The mode has to return to Fixes once the queue is empty, or the cyclic list would not be
    // polled again.
    EXPECT_EQ(engine->Lists().Mode, PollMode::Fixes);
}

// A reset brings no reply, so the entry must leave the queue on being sent; waiting for an answer
// would cost a time-out and a resend.
TEST_F(LinkTest, ResetTelegramIsNotAwaitedAndLeavesTheQueueServedAtOnce) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    const std::string reset = protocol::AddChecksum("/0511FF");
    engine->Lists().AppendOneShot(Entry(reset, "", "Reset del TAVO amb número de perifèric 05"));
    ASSERT_TRUE(WaitForTelegrams(2));
    // Sent, and nothing answered yet: the queue is already empty.
    EXPECT_FALSE(engine->Lists().QueuePending());
    EXPECT_EQ(engine->Lists().Mode, PollMode::Fixes);
    ASSERT_TRUE(WaitForTelegrams(4));
    auto got = Received();
    got.resize(4);
    EXPECT_EQ(got, (std::vector<std::string>{kA, reset, kA, kA}));
    // The count is taken from the controller itself, so a reset that was sent twice would show
    // here as 2.
    int resets = 0;
    sim.WithController(5, [&](simulator::Controller& c) { resets = c.Resets(); });
    EXPECT_EQ(resets, 1);
    // The queue emptied by the reset, the cycle went on without a time-out.
    EXPECT_FALSE(EventLogHas(Label("LblAgotoTiempo"))) << engine->EventLog().Text();
}

// Unlike a reset that is alone in the queue, one with a follower holds the line for a time-out,
// and the follower is still sent once and in order.
TEST_F(LinkTest, AResetWithEntriesQueuedBehindItWaitsOutOneTimeout) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    const std::string reset = protocol::AddChecksum("/0511FF");
    const std::string query = protocol::AddChecksum("/0710");
    engine->Lists().AppendOneShot(Entry(reset, "", "Reset del TAVO amb número de perifèric 05"));
    engine->Lists().AppendOneShot(Entry(query, "W2", "ModelQuery"));
    ASSERT_TRUE(WaitForTelegrams(4));
    // The log is kept whole because its entries also carry arrival times. The gap between entries
    // 1 and 2 must reach 125 ms, half of the 250 ms time-out: that tolerates timing jitter but
    // rules out a query sent straight behind the reset.
    auto log = sim.Log();
    std::vector<std::string> got;
    for (std::size_t i = 0; i < 4; ++i) got.push_back(log[i].telegram);
    EXPECT_EQ(got, (std::vector<std::string>{kA, reset, query, kA}));
    // The entry behind the reset goes out at the reset's time-out, which is
    // logged with the reset as the last telegram.
    EXPECT_GE(log[2].at - log[1].at, std::chrono::milliseconds(kTimeoutMs / 2));
    EXPECT_TRUE(EventLogHas(Label("LblNoRespoTrama") + reset));
}

// The flagged entries stand first and third, so the search for the next entry has to skip one at
// the start, one in the middle and, on wrapping round, the first again.
TEST_F(LinkTest, SkipsEntriesThatAreNotMonitored) {
    engine->Lists().AppendCyclic(Entry(kA, "W1", {}, true));
    engine->Lists().AppendCyclic(Entry(kB, "W2"));
    engine->Lists().AppendCyclic(Entry(kC, "W3", {}, true));
    engine->Lists().AppendCyclic(Entry(kD, "W4"));
    engine->Load(nullptr);
    ASSERT_TRUE(WaitForTelegrams(4));
    auto got = Received();
    got.resize(4);
    EXPECT_EQ(got, (std::vector<std::string>{kB, kD, kB, kD}));
}

// With the single entry flagged there is nothing to send; the engine must neither fall back on
// that entry nor search the list for ever. Three time-outs' length, 750 ms, leaves room for the
// timer to expire more than once.
TEST_F(LinkTest, SendsNothingWhileNoEntryIsMonitored) {
    engine->Lists().AppendCyclic(Entry(kA, "W1", {}, true));
    engine->Load(nullptr);
    RunEventsFor(3 * kTimeoutMs);
    EXPECT_TRUE(Received().empty());
    // The reply timer keeps running and logs its time-outs.
    EXPECT_TRUE(EventLogHas(Label("LblAgotoTiempo")));
}

TEST_F(LinkTest, QueuedCommandsGoOutWhenNoWindowIsPolled) {
    // No reply comes to send them behind: they go at the next time-out, an
    // answered one and a reset alike, and then the line is quiet again.
    engine->Lists().AppendCyclic(Entry(kA, "W1", {}, true));
    engine->Load(nullptr);
    const std::string erase = protocol::AddChecksum("/059102");
    const std::string reset = protocol::AddChecksum("/0511FF");
    engine->Lists().AppendOneShot(Entry(erase, "", "BorraRAME2PBD-05"));
    engine->Lists().AppendOneShot(Entry(reset, "", "Reset del TAVO amb número de perifèric 05"));
    ASSERT_TRUE(WaitForTelegrams(2));
    RunEventsFor(3 * kTimeoutMs);
    // Compared without cutting the list: a resend, or a poll of the flagged window, during the
    // extra 750 ms would make it longer and fail the check.
    EXPECT_EQ(Received(), (std::vector<std::string>{erase, reset}));
    EXPECT_FALSE(engine->Lists().QueuePending());
    EXPECT_EQ(engine->Lists().Mode, PollMode::Fixes);
    int resets = 0;
    sim.WithController(5, [&](simulator::Controller& c) { resets = c.Resets(); });
    EXPECT_EQ(resets, 1);
}

// Four faulty replies are needed to pass the limit of three attempts; the fifth reply, to the
// identity query, is good again. The first dispatched reply is thus the identity answer, which
// makes it the point to wait for.
TEST_F(LinkTest, RepeatedInvalidRepliesLeadToAnIdentityQueryThatStopsMonitoring) {
    simulator::Faults faults;
    faults.badChecksum = true;
    faults.replies = 4;
    sim.SetFaults(5, faults);
    engine->Lists().AppendCyclic(Entry(kA, "Ventana 5"));
    engine->Load(nullptr);
    const std::string identity = protocol::AddChecksum("/0510");
    ASSERT_TRUE(WaitUntil([&] { return !dispatcher.calls.empty(); }));
    // Runs on for a further second, since only continued silence proves that the window is no
    // longer polled.
    RunEventsFor(4 * kTimeoutMs);
    auto got = Received();
    // Sent, bad, resent, bad, given up by the attempt count and sent again,
    // bad, resent, bad: past the attempts the identity query goes out; it is
    // answered well and the window is no longer polled.
    EXPECT_EQ(got, (std::vector<std::string>{kA, kA, kA, kA, identity}));
    ASSERT_EQ(dispatcher.calls.size(), 1u);
    // The dispatcher tells this answer from an ordinary one by its origin, and finds the cyclic
    // entry to stop by the caption copied from it. Without either one the window would go on being
    // polled.
    EXPECT_EQ(dispatcher.calls[0].entry.Origin, kOriginIdentityAfterBadReplies);
    EXPECT_EQ(dispatcher.calls[0].entry.Caption, "Ventana 5");
    EXPECT_TRUE(engine->Lists().CyclicList[0].NotMonitored);
    EXPECT_TRUE(EventLogHas(Label("LblSeHaReci")));
    // The counter is logged with each invalid reply: 3 is still within the attempts, 4 is past
    // them and carries the text for moving on.
    EXPECT_TRUE(EventLogHas(Label("LblReintentos") + "3 ("));
    EXPECT_TRUE(EventLogHas(Label("LblReintentos") + "4" + Label("LblSePasaProTe")));
    ASSERT_EQ(window.marked.size(), 1u);
    EXPECT_EQ(window.marked[0].first, "Ventana 5");
}

// The controller answers once as peripheral 08 although 05 was asked. The fault covers one reply
// only, so the first reply dispatched comes from a later send and bears the right number.
TEST_F(LinkTest, RefusesAReplyFromAnotherPeripheral) {
    simulator::Faults faults;
    faults.otherPeripheral = 8;
    PollWithFaultyReply(kA, faults);
    ASSERT_TRUE(WaitUntil([&] { return !dispatcher.calls.empty(); }));
    EXPECT_EQ(dispatcher.calls[0].entry.Reply.substr(0, 3), "/05");
    EXPECT_TRUE(EventLogHas("no corresponde a la trama enviada"));
    // A reply from the wrong peripheral must not leave a count behind that would bring the
    // identity query nearer.
    EXPECT_EQ(engine->BadReplyCount(), 0);
}

// Two characters of noise come before the start sign and the reply arrives three characters at a
// time, 5 ms apart. The engine has to drop what precedes the '/' and join the rest; an empty event
// log shows that it needed neither a resend nor a time-out.
TEST_F(LinkTest, AReplyInPiecesAfterNoiseIsTakenOnce) {
    simulator::Faults faults;
    faults.noise = "x?";
    faults.fragmentSize = 3;
    faults.fragmentGap = std::chrono::milliseconds(5);
    PollWithFaultyReply(kA, faults);
    ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= 2; }));
    EXPECT_EQ(dispatcher.calls[0].entry.Reply.front(), '/');
    EXPECT_TRUE(engine->EventLog().Text().empty()) << engine->EventLog().Text();
}

// Once a window's read has been answered, the control holds each of its
// replies by the length it had: a reply that comes late, in pieces or short
// is still taken as it comes, never waited out to the time-out.
TEST_F(LinkTest, AHeldReplyThatComesLateInPiecesOrShortIsTakenWithoutATimeOut) {
    // A good case ends in dispatched replies; the refusal is recognised by its entry in the event
    // log instead, hence the flag.
    struct Case {
        const char* what;
        simulator::Faults faults;
        bool good;
    };
    simulator::Faults late, pieces, refusal;
    late.delay = std::chrono::milliseconds(40);
    pieces.fragmentSize = 3;
    pieces.fragmentGap = std::chrono::milliseconds(20);
    refusal.errorAnswer = true;
    const Case cases[] = {
        {"later than the hold", late, true}, {"in pieces", pieces, true}, {"a short refusal", refusal, false}};
    sim.SetPacing(9600);
    // One second lies far above the 40 ms delay and the 20 ms gaps, so a logged time-out can only
    // mean that a reply was held back until the timer expired.
    engine->SetReplyTimeoutMs(1000);
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= 2; }));  // its length is known
    for (const Case& c : cases) {
        // The fault is limited to one reply, so the link is back to normal before the next case
        // starts on the same engine.
        simulator::Faults once = c.faults;
        once.replies = 1;
        sim.SetFaults(5, once);
        const std::size_t answered = dispatcher.calls.size();
        if (c.good) {
            // The faulty reply and the next two, taken in turn.
            ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= answered + 3; })) << c.what;
        } else {
            ASSERT_TRUE(WaitUntil([&] { return EventLogHas(Label("LblErrProtoTAVO")); })) << c.what;
        }
        EXPECT_FALSE(EventLogHas(Label("LblAgotoTiempo"))) << c.what << engine->EventLog().Text();
    }
}

// The reply is cut to seven characters, so the telegram times out and is sent again. What was
// received must be discarded before the resend: joined to the next reply, it would make that one
// invalid and log it as such.
TEST_F(LinkTest, AStaleFragmentNeverSpoilsTheReplyToTheResend) {
    simulator::Faults faults;
    faults.truncateTo = 7;
    PollWithFaultyReply(kA, faults);
    ASSERT_TRUE(WaitUntil([&] { return !dispatcher.calls.empty(); }));
    auto got = Received();
    EXPECT_EQ(got[0], kA);
    EXPECT_EQ(got[1], kA);
    EXPECT_FALSE(EventLogHas(Label("LblSeHaReci")));
}

// The flag chooses the framing: with true the checksum is added to the text, with false the text
// goes out byte for byte, here with a checksum of its own that must not be corrected.
TEST_F(LinkTest, SendsManualTelegramsFramedOrExactlyAsTyped) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    engine->QueueManualTelegram("/0717000002", true);
    engine->QueueManualTelegram("/0717000003AB;", false);  // its own, wrong, checksum
    // The second manual telegram leaves after the first has been answered, so the first one's
    // reply can be looked up in the dispatcher's calls below.
    ASSERT_TRUE(WaitForTelegrams(3));
    auto got = Received();
    EXPECT_EQ(got[1], protocol::AddChecksum("/0717000002"));
    EXPECT_EQ(got[2], "/0717000003AB;");
    auto manual = std::find_if(dispatcher.calls.begin(), dispatcher.calls.end(),
                               [](const auto& c) { return c.entry.Origin == kOriginManual; });
    ASSERT_NE(manual, dispatcher.calls.end());
    EXPECT_EQ(manual->mode, '1');
    EXPECT_EQ(manual->entry.Reply.substr(0, 5), "/0797");
}

// The name query is a '$' telegram with its own form of checksum. Its answer opens the program,
// yet the query queued behind it must still go out before the cycle resumes.
TEST_F(LinkTest, OpensTheProgramNamedByTheControllerAndKeepsWhatWasQueuedBehind) {
    sim.WithController(5, [](simulator::Controller& c) { c.SetProgramName("BOMBEO"); });
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    const std::string nam = protocol::AddAsciiChecksum("$05NAM");
    const std::string query = protocol::AddChecksum("/0710");
    // The origin is what makes the engine treat the answer as a program name; the telegram text
    // alone does not, as the manual test further down shows.
    engine->Lists().AppendOneShot(Entry(nam, "", kOriginProgramName));
    engine->Lists().AppendOneShot(Entry(query, "W2", "ModelQuery"));
    ASSERT_TRUE(WaitForTelegrams(4));
    auto got = Received();
    got.resize(4);
    EXPECT_EQ(got, (std::vector<std::string>{kA, nam, query, kA}));
    EXPECT_EQ(window.opened, std::vector<std::string>{"BOMBEO"});
}

// The name comes from the controller and is used to open a program, so one with a path in it is
// turned down with a message that quotes it. The entry must still leave the queue, or polling
// would stop there.
TEST_F(LinkTest, RefusesAProgramNameThatIsNotAPlainFileName) {
    sim.WithController(5, [](simulator::Controller& c) { c.SetProgramName("../x"); });
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    engine->Lists().AppendOneShot(Entry(protocol::AddAsciiChecksum("$05NAM"), "", kOriginProgramName));
    // The third telegram is the cycle going on after the name query, so the answer has been dealt
    // with when the results are read.
    ASSERT_TRUE(WaitForTelegrams(3));
    EXPECT_TRUE(window.opened.empty());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("../x"), std::string::npos);
    EXPECT_FALSE(engine->Lists().QueuePending());
}

// Sends the same telegram as the two tests above, but as a manual one. Its reply must not open a
// program, because the decision rests on the entry's origin.
TEST_F(LinkTest, ADollarLineThatNobodyAskedForIsNoProgramName) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    // Typed by hand, so it is not a name query of the editor.
    engine->QueueManualTelegram(protocol::AddAsciiChecksum("$05NAM"), false);
    ASSERT_TRUE(WaitForTelegrams(3));
    EXPECT_TRUE(window.opened.empty());
}

// Load must leave the port closed and the timer off, yet still report the link as down so that the
// window shows it.
TEST_F(LinkTest, DoesNothingWhileWorkingWithoutConnection) {
    window.withoutConnection = true;
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    EXPECT_FALSE(comm.PortOpen());
    EXPECT_EQ(window.connections, std::vector<bool>{false});
    EXPECT_FALSE(engine->ReplyTimerEnabled());
    // Asks for the next telegram directly, as a timer or a menu might, to show that the send
    // itself also respects the setting.
    engine->ProximTelegrama();
    RunEventsFor(2 * kTimeoutMs);
    EXPECT_TRUE(Received().empty());
}

// The device path of a port comes from an environment variable with its number, so port 58 can be
// pointed at a device that does not exist while the simulator keeps port 57.
TEST_F(LinkTest, APortThatCannotBeOpenedIsReportedAndTheSettingsWindowOpened) {
    ASSERT_TRUE(comm.SetCommPort(58).ok);
    setenv("TAVO_COM58", "/nonexistent/tty-link-test", 1);
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent/tty-link-test"), std::string::npos);
    EXPECT_EQ(window.settingsOpened, 1);
    EXPECT_EQ(window.connections, std::vector<bool>{false});
    // With no port there is nothing to wait for; a running timer would log time-outs behind the
    // settings window.
    EXPECT_FALSE(engine->ReplyTimerEnabled());
}

// The serial port's failures are texts of the message table, so a language
// file translates them; the error code follows after a blank.
TEST_F(LinkTest, APortThatCannotBeOpenedIsReportedInTheUsersLanguage) {
    // The table is shared by the whole test program, so the designed text is saved here and put
    // back as soon as Load has produced its message.
    MessageLabels& labels = MessageLabels::Shared();
    const std::string designed = labels.Text("LblPuertoNoExiste");
    ASSERT_TRUE(labels.SetText("LblPuertoNoExiste", "No such serial port: %s"));
    ASSERT_TRUE(comm.SetCommPort(58).ok);
    setenv("TAVO_COM58", "/nonexistent/tty-link-test", 1);
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Load(nullptr);
    labels.SetText("LblPuertoNoExiste", designed);
    // The path takes the place of %s in the replaced text, and the error code is appended in
    // brackets without being part of the translated text.
    EXPECT_EQ(messages, std::vector<std::string>{"No such serial port: /nonexistent/tty-link-test (8002)"});
}

// Five telegrams over two entries are kA, kB, kA, kB, kA: the cycle starts again at the third and
// the fifth, which gives the two texts expected at least.
TEST_F(LinkTest, ShowsTheCycleTimeWhenTheCycleStartsAgain) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->Lists().AppendCyclic(Entry(kB, "W2"));
    std::vector<std::string> shown;
    // Connected before Load so that the first signal cannot be missed.
    QObject::connect(engine.get(), &LinkEngine::CycleTimeShown, [&](const std::string& t) { shown.push_back(t); });
    engine->Load(nullptr);
    ASSERT_TRUE(WaitForTelegrams(5));
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().substr(shown.back().size() - 2), "s.");
    EXPECT_NE(shown.back().find(','), std::string::npos);
}

// The modem's message arrives on the same line as the telegrams, ahead of a reply. It has to be
// recognised there and end the connection, with one message and the hang-up button hidden.
TEST_F(LinkTest, ALostModemLineClosesThePortAndShowsTheLinkDown) {
    modem.ModemLineUp = true;
    simulator::Faults faults;
    faults.noise = "\r\nNO CARRIER\r\n";
    PollWithFaultyReply(kA, faults);
    ASSERT_TRUE(WaitUntil([&] { return !comm.PortOpen(); }));
    EXPECT_TRUE(modem.ModemReplyReceived);
    EXPECT_EQ(modem.ModemReplyIndex, kModemNoCarrier);
    EXPECT_FALSE(modem.ModemLineUp);
    EXPECT_EQ(messages, std::vector<std::string>{Label("LblModemColgado")});
    // True from Load, then false from the lost line: the whole history is compared, so a doubled
    // report would fail too.
    EXPECT_EQ(window.connections, (std::vector<bool>{true, false}));
    EXPECT_EQ(window.hangUpHidden, 1);
}

// The noise is the modem's result and a normal controller reply follows it. In command mode the
// result is stored for whoever dialled and the reply is not dispatched.
TEST_F(LinkTest, InModemCommandModeOnlyTheModemResultIsTaken) {
    modem.ModemCommandMode = true;
    simulator::Faults faults;
    faults.noise = "OK\r\n";
    PollWithFaultyReply(kA, faults);
    ASSERT_TRUE(WaitUntil([&] { return modem.ModemReplyReceived; }));
    // Gives the rest of the reply 125 ms to come in, so that an empty list of calls means it was
    // ignored and not merely late.
    RunEventsFor(kTimeoutMs / 2);
    EXPECT_EQ(modem.ModemReplyIndex, 0);
    EXPECT_TRUE(dispatcher.calls.empty());
}

// The settings are written below a temporary folder, which keeps the user's own settings out of
// the test.
TEST_F(LinkTest, WithAModemChosenAsksWhetherToDialBeforeOpeningThePort) {
    QTemporaryDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().toUtf8().constData(), 1);
    platform::SettingsStore store("Tvisual30");
    ASSERT_TRUE(store.SetString("CommTAVO", "ModemSelect", "1").ok);
    ASSERT_TRUE(store.SetString("CommTAVO", "CommPort", std::to_string(kComPort)).ok);
    // Both answers run on the same engine. The messages and connections are cleared for each pass,
    // the dial count is not: its final value of 1 proves that No did not ask to dial.
    for (auto reply : {platform::MsgAnswer::Yes, platform::MsgAnswer::No}) {
        answer = reply;
        messages.clear();
        window.connections.clear();
        engine->Load(&store);
        EXPECT_EQ(messages, std::vector<std::string>{Label("LblLlamaAhora")});
        EXPECT_FALSE(comm.PortOpen());
        EXPECT_FALSE(engine->ReplyTimerEnabled());
    }
    // Yes: the link settings window dials and then starts polling.
    EXPECT_EQ(window.dialRequests, 1);
    EXPECT_TRUE(engine->StartPollingAfterSettings());
    // No: the link is shown down.
    EXPECT_EQ(window.connections, std::vector<bool>{false});
}

}  // namespace
}  // namespace tavo::core::testing
