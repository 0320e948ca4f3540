/*
 * Runs whole captures of controller data files over a simulated serial line and checks the
 * telegrams sent, the text file, the SQLite database and the calls to the dialog's view. A capture
 * asks for the header, then the field descriptors, then the data blocks; each good reply comes
 * back from the link engine through the dispatcher and leads to the next request. A telegram that
 * is given up reaches the download through a separate handler. A test first defines a file in the
 * simulator, then captures it, which waits for the end whatever the outcome, and only then looks
 * at what was recorded.
 */
#include "workstation/core/data_file_download.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <memory>

#include "platform/atomic_file.h"
#include "tests/workstation/core/link_fixture.h"
#include "workstation/core/data_file_store.h"

namespace tavo::core::testing {
namespace {

// Hands every good reply to the download, as the workstation's dispatcher
// does; `before` may act on a reply first.
class DownloadDispatcher : public ReplyDispatcher {
public:
    // The hook runs before the download sees the reply, so a test can change the simulator or ask
    // for a stop while the next request has not been made yet.
    void DesglosaTelegrame(char, const TelegramEntry& entry) override {
        if (before) before(entry.Reply);
        if (download) download->OnReply(entry.Reply);
    }
    // Not owned, and null until the fixture has built the download; replies that arrive without
    // one are ignored.
    DataFileDownload* download = nullptr;
    std::function<void(const std::string&)> before;
};

// What the capture dialog would show.
class RecordingView : public CaptureView {
public:
    // Every call is kept in order, so tests can check single steps of the bar as well as the
    // number of blocks reported.
    void ShowProgress(long read, long count, int barEnd) override { progress.push_back({read, count, barEnd}); }
    void ShowCompleted(long count) override { completed.push_back(count); }
    void ShowError() override { ++errors; }
    void ShowStopped() override { ++stopped; }
    std::string CancelledText() const override { return "Cancelada"; }
    std::string KeepRecordsText() const override { return "Leidos % registros."; }

    struct Progress {
        long read, count;
        int barEnd;
        bool operator==(const Progress& o) const { return read == o.read && count == o.count && barEnd == o.barEnd; }
    };
    std::vector<Progress> progress;
    std::vector<long> completed;
    int errors = 0;
    int stopped = 0;
    // True after any of the three outcomes. Replacing the view with a fresh RecordingView clears
    // them between two captures of one test.
    bool Ended() const { return !completed.empty() || errors > 0 || stopped > 0; }
};

struct Layout {
    int peripheral;
    const char* model;
    int databaseMode;
    const char* firstAddress;  // digits of the first "22" for a file at 1000 (hex)
};
// TAVO36 keeps data files at 4-digit addresses ("BASEDEDATOS-SI"), TAVO72
// at 8 ("BASEDEDATOS-EXT").
const Layout kShort{5, "36", 1, "1000"};
const Layout kLong{7, "72", 2, "00001000"};

// Telegrams carry the peripheral as two digits, so 5 becomes "05".
std::string Pp(int peripheral) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02d", peripheral);
    return buffer;
}

// File n lies at 1000 × (n + 1) (hex) and its fields from index 20 × n on,
// so that files defined side by side never share bytes or descriptors.
simulator::DataFile File(int number, std::vector<simulator::DataField> fields, int records,
                         std::vector<std::uint8_t> bytes, int firstField = -1) {
    simulator::DataFile f;
    // File 4, for example, starts at 5000 (hex) and has its first descriptor at index 80, unless
    // the caller passes a firstField of its own.
    f.start = 0x1000u * static_cast<std::uint32_t>(number + 1);
    f.firstField = firstField < 0 ? 20 * number : firstField;
    f.fields = std::move(fields);
    f.recordCount = records;
    f.bytes = std::move(bytes);
    // The size depends on the fields, so this comes after they are set. The filler 0x11 is what a
    // text field then shows in the output, which the stop test relies on.
    if (f.bytes.empty()) f.bytes.assign(static_cast<std::size_t>(f.RecordSize() * records), 0x11);
    return f;
}

// Returns what the command printed, or an empty string if it could not be started. The exit status
// is not passed on.
std::string RunCommand(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// The marker makes a comparison with expected contents fail readably when the file cannot be read.
std::string FileBytes(const std::string& path) {
    std::string bytes;
    return platform::ReadWholeFile(path, bytes, platform::kDatabaseFileLimit) ? bytes : "(missing)";
}

class DataFileDownloadTest : public ::testing::Test {
protected:
    static constexpr int kComPort = 58;
    static constexpr int kTimeoutMs = 200;

    void SetUp() override {
        // The reply is taken from the member at the time of the call, so a test chooses its answer
        // by setting it before the capture.
        previousHandler_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            messages.push_back(r.text);
            return answer;
        });
        for (const Layout& l : {kShort, kLong}) {
            simulator::ControllerConfig c;
            c.peripheral = l.peripheral;
            c.model = l.model;
            ASSERT_TRUE(sim.AddController(c).ok);
            // Without the demo files: each test defines its own.
            sim.WithController(l.peripheral, [](simulator::Controller& controller) {
                // Files 0 and 1 are overwritten with empty definitions in both controllers.
                for (int n : {0, 1}) controller.SetDataFile(n, simulator::DataFile{0, 0, 0, {}, 0, {}});
            });
        }
        simulator::ControllerConfig polled;  // the monitoring window that keeps the line busy
        polled.peripheral = 9;
        ASSERT_TRUE(sim.AddController(polled).ok);
        ASSERT_TRUE(sim.Start().ok);
        // TAVO_COM58 gives the simulator's device path for port 58. It is set once the simulator
        // runs and before the port is chosen.
        setenv(("TAVO_COM" + std::to_string(kComPort)).c_str(), sim.SlavePath().c_str(), 1);
        ASSERT_TRUE(comm.SetCommPort(kComPort).ok);
        ResetModemFlags(modem);
        engine = std::make_unique<LinkEngine>(comm, window, dispatcher, modem);
        engine->SetReplyTimeoutMs(kTimeoutMs);
        // The mode is handed over as a function, so one download object follows the layout that
        // Capture sets each time.
        download = std::make_unique<DataFileDownload>(engine->Lists(), [this] { return databaseMode; });
        download->SetView(&view);
        dispatcher.download = download.get();
        // When a telegram gets no usable reply, no call of OnReply follows, so this handler is how
        // a capture learns that it has to end.
        engine->SetOneShotGiveUpHandler([this](const TelegramEntry& e, const std::string& line, bool recording) {
            download->OnOneShotGivenUp(e, line, recording);
        });
        engine->Lists().AppendCyclic(Entry(ReadTelegram("09", 0x10, 1), "W9"));
        ASSERT_TRUE(dir.isValid());
        // The dot in the folder name is deliberate: cutting the extension at the last dot of the
        // whole path would send the files elsewhere.
        destination = dir.filePath("datos.old/prueba").toStdString();
        QDir().mkpath(dir.filePath("datos.old"));
    }

    void TearDown() override {
        // The engine goes before the port is closed and the simulator stopped, because it works on
        // both. The message handler captures this and is therefore replaced before the fixture
        // dies.
        engine.reset();
        (void)comm.SetPortOpen(false);
        sim.Stop();
        platform::SetMessageHandler(previousHandler_);
    }

    void Define(const Layout& layout, int number, const simulator::DataFile& file) {
        ASSERT_TRUE(sim.WithController(layout.peripheral, [&](simulator::Controller& c) { ASSERT_TRUE(c.SetDataFile(number, file)); }));
    }

    // Starts the capture as the dialog does and waits for its end.
    bool Capture(const Layout& layout, int number) {
        // Set before Start because the download asks for the mode through its callback.
        databaseMode = layout.databaseMode;
        download->Start(Pp(layout.peripheral), number, destination);
        // The engine is loaded once per test, after the first capture has been started; later
        // captures run on the engine already at work.
        if (!started_) {
            engine->Load(nullptr);
            started_ = true;
        }
        // True means only that the capture ended within 20 seconds, not that it succeeded. Tests
        // tell the outcome from the view.
        return WaitUntil([&] { return !download->Capture().Running; }, 20000);
    }

    // The download telegrams the controller received.
    std::vector<std::string> Requests(const Layout& layout) const {
        std::vector<std::string> out;
        for (const auto& e : sim.Log()) {
            // Characters 1 and 2, after the slash, hold the peripheral. The filter removes the
            // polling of peripheral 09, which runs on the same line.
            if (e.telegram.compare(1, 2, Pp(layout.peripheral)) == 0) out.push_back(e.telegram);
        }
        return out;
    }

    std::string Query(const std::string& sql) const {
        // The statement stands in double quotes for the shell, so callers must escape double
        // quotes inside it. Error output is merged in, so a failing query shows its message in the
        // comparison.
        return RunCommand("sqlite3 -batch -noheader -separator '|' '" + DatabaseFilePath(destination) + "' \"" + sql + "\" 2>&1");
    }
    // Both files must be absent, so a capture that failed after creating just one of them is
    // noticed.
    bool NothingWritten() const {
        return !QFile::exists(QString::fromStdString(TextFilePath(destination))) &&
               !QFile::exists(QString::fromStdString(DatabaseFilePath(destination)));
    }

    simulator::Simulator sim;
    SerialControl comm;
    FakeMainWindow window;
    DownloadDispatcher dispatcher;
    ModemFlags modem;
    std::unique_ptr<LinkEngine> engine;
    std::unique_ptr<DataFileDownload> download;
    RecordingView view;
    int databaseMode = 1;
    QTemporaryDir dir;
    std::string destination;
    std::vector<std::string> messages;
    platform::MsgAnswer answer = platform::MsgAnswer::Ok;

private:
    platform::MessageHandler previousHandler_;
    bool started_ = false;
};

// Runs the same download for both address lengths; only the address in the data request may
// differ.
class EveryFieldType : public DataFileDownloadTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(EveryFieldType, DownloadsIntoTheTextFileAndTheDatabase) {
    const Layout layout = GetParam();
    // 1R 2I 4F 6S 3D 3T: 19 bytes a record.
    Define(layout, 0,
           File(0, {{1, 0}, {2, 1}, {4, 2}, {6, 3}, {3, 4}, {3, 5}}, 2,
                {0xFF, 0xFE, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 'A', 'B', '\t', 'C', '\r', '\n', 0xA5, 0x03, 0x07, 0x05, 0x0A, 0x0C,
                 0x00, 0x10, 0x00, 0x00, 0x00, 0x20, 0xC0, 0xD1, 'a', 'n', 'd', 0xFA, ' ', 0x00, 0x03, 0x07, 0x3B, 0x3B, 0x17}));
    ASSERT_TRUE(Capture(layout, 0));

    const std::string pp = Pp(layout.peripheral);
    // The descriptor request ends in the first index, 00, and the count, 06. The data request ends
    // in the address and the byte count in hex, 26 for 38.
    const std::vector<std::string> expected{
        protocol::AddChecksum("/" + pp + "2000"),
        protocol::AddChecksum("/" + pp + "210006"),
        protocol::AddChecksum("/" + pp + "22" + layout.firstAddress + "26"),  // 2 × 19 = 38 bytes
    };
    EXPECT_EQ(Requests(layout), expected);
    // In the text file a tab, carriage return or line feed inside a text field becomes one space
    // each, so "AB\tC\r\n" is written as "AB C" and two spaces and the columns stay aligned. An
    // empty line closes the file.
    EXPECT_EQ(FileBytes(TextFilePath(destination)),
              "1R\t2I\t4F\t6S\t3D\t3T\r\n"
              "1\t-2\t1.50\tAB C  \t(5)05/03/2007\t12:10:5\r\n"
              "0\t16\t-2.50\t\xD1" "and\xFA \t(0)00/03/2007\t23:59:59\r\n"
              "\r\n");
    EXPECT_EQ(Query("SELECT name || ':' || type FROM pragma_table_info('File000')"),
              "1R:BYTE\n2I:INTEGER\n4F:DOUBLE\n6S:TEXT(6)\n3D:DATE\n3T:TIME\n");
    // The text keeps its tab and line break; the invalid date has no value.
    EXPECT_EQ(Query("SELECT quote(\\\"1R\\\"), \\\"2I\\\", \\\"4F\\\", hex(\\\"6S\\\"), quote(\\\"3D\\\"), \\\"3T\\\" FROM File000"),
              "1|-2|1.5|414209430D0A|'2007-03-05'|12:10:05\n"
              "0|16|-2.5|C391616E64C3BA20|NULL|23:59:59\n");
    EXPECT_EQ(view.completed, std::vector<long>{2});
    EXPECT_EQ(view.errors, 0);
    EXPECT_TRUE(messages.empty());
}

INSTANTIATE_TEST_SUITE_P(BothHeaderLayouts, EveryFieldType, ::testing::Values(kShort, kLong),
                         [](const auto& info) { return std::string(info.param.databaseMode == 1 ? "Short" : "Long"); });

TEST_F(DataFileDownloadTest, AsksForDescriptorsFifteenAtATimeAndBlocksOfFiftyBytes) {
    // Twenty fields from index 3 need two requests, 15 and then 5, with the start index in hex: 03
    // and then 12, which is 18.
    std::vector<simulator::DataField> twenty(20, {1, 0});
    Define(kShort, 2, File(2, twenty, 3, {}, 3));
    ASSERT_TRUE(Capture(kShort, 2));
    auto got = Requests(kShort);
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(got[1], protocol::AddChecksum("/0521030F"));  // fields 3 to 17
    EXPECT_EQ(got[2], protocol::AddChecksum("/05211205"));  // fields 18 to 22
    EXPECT_EQ(view.completed, std::vector<long>{3});

    // 120 records of 5 bytes: 600 bytes in twelve blocks of 50; a record
    // size written as 0105 counts as 5.
    sim.ClearLog();
    // The log and the view are emptied so that the counts below belong to the second capture
    // alone.
    view = RecordingView{};
    simulator::DataFile wide = File(4, {{2, 1}, {3, 5}}, 120, {});
    wide.headerRecordSize = 0x105;
    Define(kShort, 4, wide);
    ASSERT_TRUE(Capture(kShort, 4));
    got = Requests(kShort);
    // The header and a single descriptor request come first, so the data blocks start at index 2.
    ASSERT_EQ(got.size(), 2u + 12u);
    EXPECT_EQ(got[2], protocol::AddChecksum("/0522500032"));
    EXPECT_EQ(got[13], protocol::AddChecksum("/0522522632"));  // 5000 + 550 = 5226 (hex)
    ASSERT_EQ(view.progress.size(), 12u);
    // After the fifth block, 250 bytes: 50 of 120 records, bar at 100 + 4500 × 250 / 600.
    EXPECT_EQ(view.progress[4], (RecordingView::Progress{50, 120, 1975}));
    // At the end all 600 bytes are in, so the bar reaches 100 + 4500 = 4600.
    EXPECT_EQ(view.progress.back(), (RecordingView::Progress{120, 120, 4600}));
    EXPECT_EQ(Query("SELECT count(*) FROM File004"), "120\n");
}

TEST_F(DataFileDownloadTest, AppendsToTheSameTableAndAddsATablePerFileNumber) {
    // Two fields of the same size and type: each gets its own column.
    Define(kShort, 1, File(1, {{2, 1}, {2, 1}}, 2, {0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x04, 0x00}));
    Define(kShort, 6, File(6, {{1, 0}}, 1, {0xFF}));
    ASSERT_TRUE(Capture(kShort, 1));
    ASSERT_TRUE(Capture(kShort, 1));
    ASSERT_TRUE(Capture(kShort, 6));
    // The two captures of file 1 each add both records, so the pair of rows appears twice.
    EXPECT_EQ(Query("SELECT \\\"2I\\\", \\\"2I_2\\\" FROM File001"), "1|2\n3|4\n1|2\n3|4\n");
    EXPECT_EQ(Query("SELECT name FROM sqlite_master ORDER BY name"), "File001\nFile006\n");
    EXPECT_EQ(FileBytes(TextFilePath(destination)), "1R\r\n1\r\n\r\n") << "the text file holds the last download";
    EXPECT_EQ(view.completed, (std::vector<long>{2, 2, 1}));
}

// One way to spoil a file that is otherwise complete. The damage is applied to the definition
// before the simulator gets it, so the download meets it in the replies.
struct Broken {
    const char* what;
    std::function<void(simulator::DataFile&)> damage;
};

class BrokenFile : public DataFileDownloadTest, public ::testing::WithParamInterface<Broken> {};

TEST_P(BrokenFile, EndsTheCaptureInTheErrorStateAndWritesNothing) {
    // The fields take 2 + 4 = 6 bytes, which is why a header record size of 7 contradicts them.
    // The 30 records make 180 bytes, more than one block.
    simulator::DataFile f = File(5, {{2, 1}, {4, 2}}, 30, {});
    GetParam().damage(f);
    Define(kShort, 5, f);
    ASSERT_TRUE(Capture(kShort, 5)) << GetParam().what;
    EXPECT_EQ(view.errors, 1) << GetParam().what;
    EXPECT_TRUE(view.completed.empty());
    EXPECT_TRUE(NothingWritten());
}

const Broken kBroken[] = {
    {"file not defined", [](simulator::DataFile& f) { f.fileType = 0; }},
    {"record size 0", [](simulator::DataFile& f) { f.headerRecordSize = 0; }},
    {"sizes do not add up", [](simulator::DataFile& f) { f.headerRecordSize = 7; }},
    {"type index 7", [](simulator::DataFile& f) { f.fields[1].type = 7; }},
    {"short blocks", [](simulator::DataFile& f) { f.shortBlocks = 1; }},
};

INSTANTIATE_TEST_SUITE_P(Table, BrokenFile, ::testing::ValuesIn(kBroken));

TEST_F(DataFileDownloadTest, AGiveUpInTheMiddleEndsTheCaptureAndStrayRepliesChangeNothing) {
    Define(kShort, 5, File(5, {{2, 1}, {4, 2}}, 30, {}));
    // From the second block on the controller answers with errors until the
    // telegram is given up.
    int blocks = 0;
    // Characters 3 and 4 hold the reply code. The fault is set while the first data block is being
    // delivered, before the download handles it, so that block still counts and the request for
    // the second one fails. The counter keeps later blocks from setting the fault again.
    dispatcher.before = [&](const std::string& reply) {
        if (reply.compare(3, 2, "A2") == 0 && ++blocks == 1) {
            simulator::Faults f;
            f.errorAnswer = true;
            sim.SetFaults(5, f);
        }
    };
    ASSERT_TRUE(Capture(kShort, 5));
    EXPECT_EQ(view.errors, 1);
    EXPECT_TRUE(NothingWritten());

    // Silence: the download telegram is dropped at its last time-out.
    sim.SetFaults(5, {});
    simulator::Faults silent;
    silent.silent = true;
    // No reply arrives at all now, so the end of this capture can come only through the give-up
    // handler.
    sim.SetFaults(5, silent);
    view = RecordingView{};
    ASSERT_TRUE(Capture(kShort, 5));
    EXPECT_EQ(view.errors, 1);
    EXPECT_TRUE(NothingWritten());

    // A header reply nobody asked for (a manual telegram) starts nothing.
    sim.SetFaults(5, {});
    view = RecordingView{};
    const std::size_t queued = engine->Lists().OneShotQueue.size();
    // The reply is accepted, hence true, but with no capture running it must neither queue a
    // request nor reach the view.
    EXPECT_TRUE(download->OnReply(protocol::AddChecksum("/05A0" "1000" "0005" "0003" "01" "02" "00" "00")));
    EXPECT_EQ(engine->Lists().OneShotQueue.size(), queued);
    EXPECT_FALSE(view.Ended());
}

// Combines the moment of the stop, the user's answer and what must be on disk afterwards. Records
// are kept only if at least one whole record was read and the answer is Yes.
struct StopCase {
    const char* what;
    bool beforeHeader;           // stop asked before the header arrives
    platform::MsgAnswer answer;  // to the offer to keep the records
    int recordLines;             // records stored; -1: nothing written
};

class StopRequest : public DataFileDownloadTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopRequest, OffersToKeepTheWholeRecordsRead) {
    const StopCase& c = GetParam();
    // 10 records of 16 bytes: the first block of 50 bytes holds 3 whole ones.
    Define(kShort, 8, File(8, {{16, 3}}, 10, {}));
    answer = c.answer;
    // The stop is asked for just before the download handles the reply. The block in hand is still
    // counted: 50 bytes hold 3 records of 16, and the 2 bytes left over are discarded.
    dispatcher.before = [&](const std::string& reply) {
        const std::string code = reply.substr(3, 2);
        if ((c.beforeHeader && code == "A0") || (!c.beforeHeader && code == "A2")) download->RequestStop();
    };
    ASSERT_TRUE(Capture(kShort, 8)) << c.what;
    ASSERT_EQ(messages.size(), 1u) << c.what;
    // The count replaces the % of the view's text. With no record read, the message is the
    // cancellation alone and offers nothing.
    EXPECT_EQ(messages[0], c.beforeHeader ? "Cancelada" : "Cancelada\r\nLeidos 3 registros.");
    EXPECT_EQ(view.stopped, 1);
    if (c.recordLines < 0) {
        EXPECT_TRUE(NothingWritten()) << c.what;
    } else {
        const std::string text = FileBytes(TextFilePath(destination));
        std::string expected = "16S\r\n";
        for (int i = 0; i < c.recordLines; ++i) expected += std::string(16, '\x11') + "\r\n";
        EXPECT_EQ(text, expected + "\r\n");
        EXPECT_EQ(Query("SELECT count(*) FROM File008"), std::to_string(c.recordLines) + "\n");
    }
    // The capture can start again and runs whole.
    sim.ClearLog();
    // Without this the hook would stop the second capture as well.
    dispatcher.before = nullptr;
    ASSERT_TRUE(Capture(kShort, 8));
    EXPECT_EQ(view.completed.back(), 10);
}

INSTANTIATE_TEST_SUITE_P(Table, StopRequest,
                         ::testing::Values(StopCase{"keep 3", false, platform::MsgAnswer::Yes, 3},
                                           StopCase{"keep none", false, platform::MsgAnswer::No, -1},
                                           StopCase{"no whole record", true, platform::MsgAnswer::Yes, -1}),
                         [](const auto& info) { return std::to_string(info.index); });

TEST_F(DataFileDownloadTest, ATableOfOtherColumnsIsReportedAndTheDatabaseKept) {
    Define(kShort, 1, File(1, {{2, 1}}, 1, {0x07, 0x00}));
    ASSERT_TRUE(Capture(kShort, 1));
    // The whole database is compared byte by byte later, so even a change that leaves the rows
    // alone would be noticed.
    const std::string before = FileBytes(DatabaseFilePath(destination));
    Define(kShort, 1, File(1, {{4, 2}}, 1, {0x00, 0x00, 0xC0, 0x3F}));
    ASSERT_TRUE(Capture(kShort, 1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("4F"), std::string::npos) << messages[0];
    EXPECT_NE(messages[0].find(" - 1"), std::string::npos) << "the engine's error number follows: " << messages[0];
    EXPECT_EQ(FileBytes(DatabaseFilePath(destination)), before);
    // The text file does not depend on the table: it is replaced with the new download even though
    // the database refuses it.
    EXPECT_EQ(FileBytes(TextFilePath(destination)), "4F\r\n1.50\r\n\r\n");
}

// A text file that cannot be written stops the capture with why, in the
// user's words (designed Spanish here), naming the file.
TEST_F(DataFileDownloadTest, ATextFileThatCannotBeWrittenSaysWhyNamingIt) {
    // The folder "gone" is never created, so opening the text file fails.
    destination = dir.filePath("gone/prueba").toStdString();
    Define(kShort, 1, File(1, {{2, 1}}, 1, {0x07, 0x00}));
    ASSERT_TRUE(Capture(kShort, 1));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "No se ha guardado: No se encuentra el fichero " + TextFilePath(destination));
    EXPECT_EQ(view.errors, 1);
}

}  // namespace
}  // namespace tavo::core::testing
