// The ".LEC" recording of the line dialogue, end to end.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <ctime>

#include "platform/atomic_file.h"
#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/message_labels.h"

namespace tavo::core::testing {
namespace {

const std::string kA = ReadTelegram("05", 0x10, 8);

// 5 January 2024, 13:04:05 UTC.
LinkClock FixedClock() {
    // The time stamps and the day's file name are in local time, so the zone is fixed to make the
    // expected texts the same on each machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // Only the calendar clock stands still. The first function still counts real seconds, so
    // measured durations go on growing.
    return {[] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
            [] { return std::chrono::system_clock::from_time_t(1704459845); }};
}

std::string ReadAll(const std::string& path) {
    std::string bytes;
    // A failed read is reported but does not end the test; the caller then goes on with whatever
    // bytes were read.
    EXPECT_TRUE(platform::ReadWholeFile(path, bytes, platform::kSettingsFileLimit).ok) << path;
    return bytes;
}

// A link whose clock stands still, recording into a fresh folder.
class LinkRecordingTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // Replaces the engine that the base class has just built, before a test has put anything
        // in its lists.
        UseClock(FixedClock());
    }
    static simulator::Faults BadChecksum() {
        simulator::Faults faults;
        faults.badChecksum = true;
        return faults;
    }
    QTemporaryDir dir;
    // Initialised from dir, which must therefore stay declared above it.
    const std::string path = dir.filePath("linea.LEC").toStdString();
};

TEST_F(LinkRecordingTest, RecordsEveryReplyAndTheInvalidOneInTheChosenFile) {
    // Switched on before polling starts, because the faulty reply is the very first one and its
    // record is needed.
    engine->SetRecording(true, path);
    PollWithFaultyReply(kA, BadChecksum());
    ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= 1; }));
    engine->SetRecording(false, path);
    const std::string file = ReadAll(path);
    const std::string& bad = MessageLabels::Shared().Text("LblRespuestaIncorrecta");
    const std::string& retries = MessageLabels::Shared().Text("LblReintentos");
    const std::string stamp = "05/01/2024 13:04:05";
    const std::string goodReply = dispatcher.calls[0].entry.Reply;
    // Record of the bad reply as it came, then the bad-reply record whose own
    // field ends in CR LF, then the record of the good reply to the resend.
    const std::size_t firstEnd = file.find("\r\n");
    ASSERT_NE(firstEnd, std::string::npos);
    const std::string first = file.substr(0, firstEnd);
    // The 5 is the length of the opening quote, the F, a blank, the > and another blank; the
    // telegram follows directly.
    ASSERT_EQ(first.substr(0, 5 + kA.size()), "\"F > " + kA);
    // The reply has no separator in front of it, so it is whatever lies between the telegram and
    // the closing quote. With the quote at position 40 and a telegram of 14 characters, its length
    // is 40 - 5 - 14 = 21.
    const std::string badReply = first.substr(5 + kA.size(), first.find('"', 1) - 5 - kA.size());
    EXPECT_EQ(first, "\"F > " + kA + badReply + "\",\"" + stamp + "\"");
    EXPECT_NE(badReply, goodReply);
    // Recording goes on with the next cycle's records; the first three matter.
    const std::string expected =
              "\"" + bad + badReply + retries + "1 (" + stamp + ")\r\n\"\r\n" +
                  "\"F > " + kA + goodReply + "\",\"" + stamp + "\"\r\n";
    // The offset of 2 skips the CR LF of the first record, and only as many bytes as expected are
    // compared.
    EXPECT_EQ(file.substr(firstEnd + 2, expected.size()), expected);
}

// The invalid replies are counted 1 to 4; the first three lead to a resend and the fourth, past
// the three attempts, drops the entry. That makes four sends of the manual telegram between two of
// kA.
TEST_F(LinkRecordingTest, AOneShotEntryThatKeepsAnsweringInvalidlyIsRecordedAndDroppedPastTheAttempts) {
    simulator::Faults faults = BadChecksum();
    faults.replies = 4;
    // The faults go to controller 7 only, so the cyclic read of 05 before and after is answered
    // normally.
    sim.SetFaults(7, faults);
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->SetRecording(true, path);
    engine->Load(nullptr);
    engine->QueueManualTelegram("/0717000002", true);
    const std::string manual = protocol::AddChecksum("/0717000002");
    // The sixth telegram is the cycle resuming, so the record of the dropped entry has been made
    // before recording is switched off.
    ASSERT_TRUE(WaitForTelegrams(6));
    engine->SetRecording(false, path);
    auto got = Received();
    got.resize(6);
    // Resent at once after each invalid reply, without an attempt counted;
    // dropped when the invalid replies pass the three attempts.
    EXPECT_EQ(got, (std::vector<std::string>{kA, manual, manual, manual, manual, kA}));
    EXPECT_FALSE(engine->Lists().QueuePending());

    const std::string file = ReadAll(path);
    const std::string stamp = "05/01/2024 13:04:05";
    // A queued entry's record begins with 1S where a cyclic one has F, which tells the two apart
    // in the same file.
    const std::string marker = "\"1S> " + manual;
    const std::size_t at = file.find(marker);
    ASSERT_NE(at, std::string::npos) << file;
    const std::size_t replyStart = at + marker.size();
    // The text from the end of the telegram to the next quote is the reply as it came, needed to
    // build the two records below.
    const std::string badReply = file.substr(replyStart, file.find('"', replyStart) - replyStart);
    const auto& labels = MessageLabels::Shared();
    // The record of a resend is expected with literal wording, while the final one takes its parts
    // from the message table; a change to the table affects only the second.
    const std::string retry = "\"Se ha recibido una respuesta incorrecta del PLC: " + badReply + " Reintents 3 (" +
                              stamp + ")\r\n\"\r\n";
    const std::string givenUp = "\"" + labels.Text("LblRespuestaIncorrecta") + badReply + labels.Text("LblReintentos") +
                                "4" + labels.Text("LblSePasaProTe") + " (" + stamp + ")\r\n\"\r\n";
    EXPECT_NE(file.find(retry), std::string::npos) << file;
    EXPECT_NE(file.find(givenUp), std::string::npos) << file;
}

// With an empty path the name comes from the calendar clock: 5 January 2024 gives 2024, 1 and 5,
// hence 202415.LEC, placed in the folder set here.
TEST_F(LinkRecordingTest, RecordsIntoTheDaysFileInTheProgramFolderWhenNoFileWasChosen) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    engine->SetProgramFolder(dir.path().toStdString());
    engine->SetRecording(true, "");
    engine->Load(nullptr);
    ASSERT_TRUE(WaitUntil([&] { return !dispatcher.calls.empty(); }));
    engine->SetRecording(false, "");
    const std::string file = ReadAll(dir.filePath("202415.LEC").toStdString());
    EXPECT_EQ(file.substr(0, 5 + kA.size()), "\"F > " + kA);
}

// Uses the plain fixture, since no time stamp is compared. The folder does not exist, so the file
// cannot be created.
TEST_F(LinkTest, StopsRecordingWithAMessageWhenTheFileCannotBeWritten) {
    engine->Lists().AppendCyclic(Entry(kA, "W1"));
    bool stopped = false;
    QObject::connect(engine.get(), &LinkEngine::RecordingStopped, [&] { stopped = true; });
    engine->SetRecording(true, "/nonexistent-folder/linea.LEC");
    engine->Load(nullptr);
    // Waiting for a second reply shows two things: polling goes on after the failure, and the
    // later reply does not bring a second message because recording is already off.
    ASSERT_TRUE(WaitUntil([&] { return dispatcher.calls.size() >= 2; }));
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(engine->Recording());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("/nonexistent-folder/linea.LEC"), std::string::npos);
}

}  // namespace
}  // namespace tavo::core::testing
