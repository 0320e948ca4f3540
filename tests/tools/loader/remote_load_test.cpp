// Loading a running controller by telegrams, end to end: the loader's
// worker on the real serial port, a pseudo-terminal, the simulator's modem
// with a call connected, and behind it a controller that takes the load.
// The controller's program memory and flash are compared with what the
// record file holds; the line drops, CRCs go wrong, files are corrupt.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <thread>

#include "protocol/srecord.h"
#include "tests/tools/loader/loader_fixture.h"

namespace tavo::loader::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::MsgAnswer;

// Answers from a script, and lets a test act when a given question comes
// (the technician dials again before saying Yes).
class HookedBridge : public tools::ScriptedGuiBridge {
public:
    platform::MsgAnswer Message(const platform::MessageRequest& request) override {
        if (onMessage) onMessage(request.text);
        return ScriptedGuiBridge::Message(request);
    }
    std::function<void(const std::string&)> onMessage;
};

class RemoteLoadTest : public LoaderFixture {
protected:
    void SetUp() override {
        LoaderFixture::SetUp();
        StartModemLine();
    }

    void Run(const LoaderOptions& options) {
        reporter_ = std::make_unique<LoaderResultReporter>(library_);
        reporter_->Bind();
        worker_ = std::make_unique<LoaderWorker>(view_, hooked_, *reporter_, settings_, table_, options);
        worker_->Run();
    }

    std::vector<std::string> Messages() const {
        std::vector<std::string> texts;
        for (const auto& m : hooked_.Messages()) texts.push_back(m.text);
        return texts;
    }

    // The commands the controllers heard, in order ("1F", "9FFF", ...): a
    // record telegram counts as "A2", a read-back as "22".
    std::vector<std::string> Commands() const {
        std::vector<std::string> commands;
        for (const simulator::LogEntry& e : sim_.Log()) {
            if (e.telegram.empty() || e.telegram[0] != '/' || e.verdict == "modem") continue;
            const std::string body = e.telegram.substr(3, e.telegram.size() - 6);
            const std::string code = body.substr(0, 2);
            commands.push_back(code == "A2" || code == "22" ? code : body);
        }
        return commands;
    }

    template <typename F>
    void Remote(F f) {
        sim_.WithController(kRemote, [&](simulator::Controller& c) { f(c.Remote()); });
    }

    // Dials, forgets what the line heard so far and loads the records into
    // a controller whose program is running.
    void LoadIntoRunningController(const fs::path& records) {
        DialModem();
        sim_.ClearLog();
        Remote([](simulator::RemoteLoading& r) { r.SetState(simulator::kLoadRunning); });
        Run(RemoteOptions(records));
    }

    HookedBridge hooked_;
};

std::vector<std::string> Repeat(const std::string& command, int times) {
    return std::vector<std::string>(static_cast<std::size_t>(times), command);
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(RemoteLoadTest, WholeLoadStopsErasesSendsChecksAndWritesTheFlash) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;  // lines after the S1 records
        int kind;
    };
    // S2 records of page 01 after S1 records keep the file's kind 1 and
    // are not sent.
    const Case cases[] = {
        {"S1 only", {}, 1},
        {"S1 then S2 of page 01", {*protocol::FormatSRecord('2', 0x012000, 6, "DEADBEEF")}, 1},
    };
    SetMonitor(7);  // started, unattended, stored link settings
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("whole.ppr", 12, c.extra);
        LoadIntoRunningController(records);
        EXPECT_EQ(Messages(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
        EXPECT_EQ(view_.finished, std::optional<bool>(true));
        EXPECT_EQ(workstation_.GetTSend(), ResultOk);
        // Who it is, the state, stop, the state until stopped, erase, the
        // records, the CRC, the flash, the final state.
        EXPECT_EQ(Commands(), Join({{"10", "1F", "9FFF", "1F", "1F", "1F", "9101"}, Repeat("A2", 12),
                                    {"25", "A501", "1F"}}));
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.Flash(), RemoteMemory(12));
            EXPECT_EQ(r.FlashKind(), c.kind);
            EXPECT_EQ(r.State(), simulator::kLoadRunning);
        });
        EXPECT_EQ(view_.Notes("bar").back(), "1000");
        const auto steps = view_.Notes("process");
        EXPECT_EQ(steps.back(), "CTSendDlg.IDC_PROCESO.GRABA_FLASH.");
        hooked_.ClearMessages();
        view_.Reset();
    }
}

TEST_F(RemoteLoadTest, RecordsOfPageOneAreSentWithoutTheirPageByte) {
    SetMonitor(7);
    const std::vector<std::string> s2 = {*protocol::FormatSRecord('2', 0x010100, 6, "0102030405"),
                                         *protocol::FormatSRecord('2', 0x01FFFE, 6, "AABBCCDD")};
    const fs::path records = scratch_ / "paged.ppr";
    std::ofstream(records, std::ios::binary) << "S00600004844521B\r\n" << s2[0] << "\r\n" << s2[1] << "\r\nS9030000FC\r\n";
    RemoteRecordFile("paged_cfg.ppr", 0);
    fs::copy_file(scratch_ / "paged_cfg.cfg", scratch_ / "paged.cfg");
    DialModem();
    Run(RemoteOptions(records));
    EXPECT_EQ(Messages(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
    std::vector<std::uint8_t> expected(65536, 0);
    for (std::uint8_t b = 1; b <= 5; ++b) expected[0x0100u + b - 1] = b;
    // The bytes past FFFF have nowhere to go, on either side.
    expected[0xFFFE] = 0xAA;
    expected[0xFFFF] = 0xBB;
    Remote([&](simulator::RemoteLoading& r) {
        EXPECT_EQ(r.Flash(), expected);
        EXPECT_EQ(r.FlashKind(), 2);
    });
}

TEST_F(RemoteLoadTest, DroppedLineIsResumedAfterTheLastRecordTaken) {
    struct Case {
        MsgAnswer answer;    // to the question whether to continue
        int recordsSent;     // records the controller took in both attempts
        int erases;
    };
    // 40 data records; the line drops after the tenth. S0 and ten records
    // are behind: 11 of 42 lines, 26 %.
    const Case cases[] = {{MsgAnswer::Yes, 40, 1}, {MsgAnswer::No, 50, 2}};
    SetMonitor(5);  // started, stored link settings, someone to ask
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer == MsgAnswer::Yes ? "continue" : "start again");
        const fs::path records = RemoteRecordFile("resume.ppr", 40);
        Remote([](simulator::RemoteLoading& r) {
            r = simulator::RemoteLoading();
            r.faults.dropLineAfterRecords = 10;
        });
        DialModem();
        sim_.ClearLog();
        hooked_.onMessage = [this](const std::string& text) {
            if (text == "CTSendDlg.RepetirProceso.") DialModem();
        };
        hooked_.ScriptAnswers({MsgAnswer::Ok, MsgAnswer::Yes, c.answer});
        Run(RemoteOptions(records));
        EXPECT_EQ(Messages(), (std::vector<std::string>{"ControlRS.MensError.NO_CARRIER.", "CTSendDlg.RepetirProceso.",
                                                        "CONTINUA 26", "CTSendDlg.MensError.FINAL_OK."}));
        EXPECT_EQ(view_.finished, std::optional<bool>(true));
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.Flash(), RemoteMemory(40));
            EXPECT_EQ(r.RecordsTaken(), c.recordsSent);
            EXPECT_EQ(r.Erases(), c.erases);
        });
        // The second attempt read back exactly the tenth record.
        bool readBack = false;
        for (const simulator::LogEntry& e : sim_.Log()) readBack |= e.telegram.rfind("/0822109010", 0) == 0;
        EXPECT_TRUE(readBack);
        hooked_.ClearMessages();
        view_.Reset();
    }
}

// The line drops among the records, right behind the tenth record's reply
// or in the same write as it. The modem, back in command mode, echoes what
// it is sent, and an echoed record would read as one the controller took:
// the load stops at once with the modem's word, said once, and resumes
// where the controller says it stopped. The drop is made from inside the
// load's own steps, so no case waits for luck.
TEST_F(RemoteLoadTest, DroppedLineIsToldOnceAndNoEchoPassesForAReply) {
    struct Case {
        const char* name;
        bool sameWrite;
    };
    const Case cases[] = {{"behind the reply", false}, {"in the reply's write", true}};
    SetMonitor(5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("drop.ppr", 40);
        Remote([](simulator::RemoteLoading& r) { r = simulator::RemoteLoading(); });
        DialModem(true);
        bool dropped = false;
        view_.onNote = [&](const std::string& kind, const std::string&) {
            if (kind != "state" || dropped) return;
            int taken = 0;
            Remote([&](simulator::RemoteLoading& r) { taken = r.RecordsTaken(); });
            if (taken != (c.sameWrite ? 9 : 10)) return;
            dropped = true;
            EXPECT_TRUE(c.sameWrite ? sim_.DropLineWithNextReply() : sim_.DropLine());
        };
        hooked_.onMessage = [this](const std::string& text) {
            if (text == "CTSendDlg.RepetirProceso.") DialModem(true);
        };
        hooked_.ScriptAnswers({MsgAnswer::Ok, MsgAnswer::Yes, MsgAnswer::Yes});
        Run(RemoteOptions(records));
        view_.onNote = nullptr;
        EXPECT_TRUE(dropped);
        EXPECT_EQ(Messages(), (std::vector<std::string>{"ControlRS.MensError.NO_CARRIER.", "CTSendDlg.RepetirProceso.",
                                                        "CONTINUA 26", "CTSendDlg.MensError.FINAL_OK."}));
        EXPECT_EQ(view_.finished, std::optional<bool>(true));
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.Flash(), RemoteMemory(40));
            // Ten before the drop, thirty after: none twice, none lost.
            EXPECT_EQ(r.RecordsTaken(), 40);
            EXPECT_EQ(r.Erases(), 1);
        });
        hooked_.ClearMessages();
        view_.Reset();
    }
}

TEST_F(RemoteLoadTest, WrongCrcIsNeverFlashed) {
    struct Case {
        const char* name;
        short monitor;
        std::vector<MsgAnswer> answers;
        std::vector<std::string> messages;
        bool success;
        int erases;
    };
    const Case cases[] = {
        // No one to ask: the memory is erased and the load fails.
        {"unattended", 7, {}, {}, false, 2},
        {"erase", 5, {MsgAnswer::No, MsgAnswer::No},
         {"CTSendDlg.ReintentaTransmision.", "CTSendDlg.RepetirProceso."}, false, 2},
        // Again at once: the controller now holds every record (41 of 42
        // lines passed), its CRC is right, and the flash is written.
        {"again", 5, {MsgAnswer::Yes, MsgAnswer::Yes},
         {"CTSendDlg.ReintentaTransmision.", "CONTINUA 98", "CTSendDlg.MensError.FINAL_OK."}, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetMonitor(c.monitor);
        const fs::path records = RemoteRecordFile("crc.ppr", 40);
        Remote([](simulator::RemoteLoading& r) {
            r = simulator::RemoteLoading();
            r.faults.wrongCrcReplies = 1;
        });
        DialModem();
        hooked_.ScriptAnswers(c.answers);
        Run(RemoteOptions(records));
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(view_.finished, std::optional<bool>(c.success));
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.FlashWrites(), c.success ? 1 : 0);
            EXPECT_EQ(r.Erases(), c.erases);
            EXPECT_EQ(r.RecordsTaken(), 40);
            if (c.success) {
                EXPECT_EQ(r.Flash(), RemoteMemory(40));
            }
        });
        hooked_.ClearMessages();
    }
}

TEST_F(RemoteLoadTest, BadFilesAreRefusedBeforeTheControllerIsTouched) {
    struct Case {
        const char* name;
        std::vector<std::string> extra;
        std::string message;
        std::vector<std::string> commands;
    };
    const Case cases[] = {
        // One digit off in the middle: nothing goes out at all.
        {"corrupt line", {"S1050000AABB96"}, "LINEA_ERROR 5 ", {}},
        // Records the controller cannot place: only its identity was asked.
        {"page 02", {*protocol::FormatSRecord('2', 0x020000, 6, "0102")}, "CTSendDlg.MensError.FILE_ERROR.", {"10"}},
    };
    SetMonitor(7);
    DialModem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("bad.ppr", 3, c.extra);
        sim_.ClearLog();
        Run(RemoteOptions(records));
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0].substr(0, c.message.size()), c.message);
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        EXPECT_EQ(Commands(), c.commands);
        Remote([](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.Erases(), 0);
            EXPECT_EQ(r.FlashWrites(), 0);
        });
        hooked_.ClearMessages();
    }
}

TEST_F(RemoteLoadTest, EmptyLinesAndWhatFollowsTheEndRecordAreNoPartOfTheLoad) {
    SetMonitor(7);
    // Between the records an empty line; after the S9 an empty line, a note,
    // a damaged record and a record of page 02 that would make the file
    // unloadable were it read.
    const fs::path records = RemoteRecordFile("tail.ppr", 4, {""});
    std::ofstream(records, std::ios::binary | std::ios::app)
        << "\r\nend of program\r\nS1050000AABB96\r\n" << *protocol::FormatSRecord('2', 0x020000, 6, "0102") << "\r\n";
    LoadIntoRunningController(records);
    EXPECT_EQ(Messages(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
    EXPECT_EQ(view_.finished, std::optional<bool>(true));
    EXPECT_EQ(Commands(), Join({{"10", "1F", "9FFF", "1F", "1F", "1F", "9101"}, Repeat("A2", 4),
                                {"25", "A501", "1F"}}));
    Remote([](simulator::RemoteLoading& r) { EXPECT_EQ(r.Flash(), RemoteMemory(4)); });
}

TEST_F(RemoteLoadTest, S1RecordsAfterS2RecordsAreRefused) {
    SetMonitor(7);
    DialModem();
    const fs::path records = scratch_ / "mixed.ppr";
    std::ofstream(records, std::ios::binary) << *protocol::FormatSRecord('2', 0x010000, 6, "01") << "\r\n"
                                             << *protocol::FormatSRecord('1', 0x0100, 4, "02") << "\r\n";
    RemoteRecordFile("mixed_cfg.ppr", 0);
    fs::copy_file(scratch_ / "mixed_cfg.cfg", scratch_ / "mixed.cfg");
    Run(RemoteOptions(records));
    EXPECT_EQ(Messages(), std::vector<std::string>{"CTSendDlg.MensError.FILE_ERROR."});
}

TEST_F(RemoteLoadTest, ControllersThatCannotBeLoadedByModemAreNamed) {
    // TAVO36 controllers; the table's TAVO36 takes modem loads from firmware 20 on.
    const std::uint8_t shipped = table_[0].VModem;
    struct Case {
        int peripheral;
        const char* loaderType;  // empty: the model code
        const char* version;
        std::uint8_t vModem;     // the table's TAVO36 for this case
        const char* message;
    };
    const Case cases[] = {
        {5, "", "12", shipped, "CTSendDlg.VerifiEquipo.EQUIPO_NO_MODEM."},  // before firmware 20
        {31, "", "25", 255, "CTSendDlg.VerifiEquipo.EQUIPO_NO_MODEM."},     // a model never loaded by modem
        {32, "09", "25", shipped, "CTSendDlg.VerifiEquipo.EQUIPO_DESCO."},  // no such model
    };
    SetMonitor(5);
    DialModem();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        table_[0].VModem = c.vModem;
        if (c.peripheral != 5) {
            simulator::ControllerConfig config;
            config.peripheral = c.peripheral;
            config.loaderType = c.loaderType;
            config.version = c.version;
            ASSERT_TRUE(sim_.AddController(config).ok);
        }
        const fs::path records = RemoteRecordFile("which.ppr", 2, {}, c.peripheral);
        sim_.ClearLog();
        // Repeat: the file counts as unusable, so the file dialog comes.
        hooked_.ScriptAnswers({MsgAnswer::Ok, MsgAnswer::Yes});
        view_.fileChoices = {std::nullopt};
        Run(RemoteOptions(records));
        EXPECT_EQ(Messages(), (std::vector<std::string>{c.message, "CTSendDlg.RepetirProceso."}));
        EXPECT_EQ(Commands(), std::vector<std::string>{"10"});
        EXPECT_EQ(view_.fileDialogs, 1);
        hooked_.ClearMessages();
        view_.Reset();
    }
}

TEST_F(RemoteLoadTest, RecordFileAfterAnObjectFileIdentifiesItsOwnController) {
    // An object file for this controller's model that cannot be converted:
    // the model was chosen from its header, then the file was given up.
    SetMonitor(5);
    DialModem();
    const fs::path object = CompileExample("tavo36_batch");
    {
        std::ofstream(object, std::ios::binary | std::ios::app) << "NOT A LINE OF ANY KIND\r\n";
    }
    const fs::path records = RemoteRecordFile("after.ppr", 3);
    fs::copy_file(scratch_ / "after.cfg", scratch_ / "tavo36_batch.cfg", fs::copy_options::overwrite_existing);
    view_.fileChoices = {records.string()};
    sim_.ClearLog();
    Run(RemoteOptions(object));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"CTSendDlg.MensError.OBJ_ERROR.", "CTSendDlg.RepetirProceso.",
                                                    "CTSendDlg.MensError.FINAL_OK."}));
    // The record file's controller was asked who it is before its load.
    const std::vector<std::string> commands = Commands();
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.front(), "10");
}

TEST_F(RemoteLoadTest, ProgramThatDoesNotStopIsLeftRunning) {
    struct Case {
        const char* name;
        bool cancel;
        std::vector<std::string> messages;
    };
    const Case cases[] = {{"bounded", false, {"CTSendDlg.MensError.STOP_TIMEOUT."}}, {"cancelled", true, {}}};
    SetMonitor(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("stop.ppr", 2);
        Remote([](simulator::RemoteLoading& r) {
            r = simulator::RemoteLoading();
            r.faults.neverStops = true;
        });
        DialModem();
        sim_.ClearLog();
        LoaderOptions options = RemoteOptions(records);
        options.statePollDelay = 50ms;
        options.maxStatePolls = c.cancel ? 1000 : 4;
        reporter_ = std::make_unique<LoaderResultReporter>(library_);
        reporter_->Bind();
        worker_ = std::make_unique<LoaderWorker>(view_, hooked_, *reporter_, settings_, table_, options);
        ASSERT_TRUE(worker_->Start());
        if (c.cancel) {
            const auto polls = [&] {
                int n = 0;
                for (const std::string& command : Commands()) n += command == "1F";
                return n;
            };
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (polls() < 4 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
            worker_->Cancel();
        }
        worker_->Join();
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        const std::vector<std::string> commands = Commands();
        ASSERT_GE(commands.size(), 4u);
        EXPECT_EQ(commands.back(), "9F00");
        if (!c.cancel) {
            EXPECT_EQ(commands, Join({{"10", "1F", "9FFF"}, Repeat("1F", 4), {"9F00"}}));
        }
        // Paced: the polls are at least the delay apart.
        std::vector<std::chrono::steady_clock::time_point> times;
        for (const simulator::LogEntry& e : sim_.Log()) {
            if (e.telegram.rfind("/081F", 0) == 0) times.push_back(e.at);
        }
        for (std::size_t i = 2; i < times.size(); ++i) EXPECT_GE(times[i] - times[i - 1], 45ms);
        Remote([](simulator::RemoteLoading& r) { EXPECT_EQ(r.State(), simulator::kLoadRunning); });
        hooked_.ClearMessages();
        view_.Reset();
    }
}

TEST_F(RemoteLoadTest, LoadStatesLeftByAnEarlierLoadAreTakenUp) {
    struct Case {
        const char* name;
        int state;
        bool flashFails;
        std::string message;
        int records;
    };
    const Case cases[] = {
        // Waiting for the flash command: written at once, nothing sent.
        {"checked", simulator::kLoadChecked, false, "CTSendDlg.MensError.FINAL_OK.", 0},
        // Already erased: loaded without another erase.
        {"erased", simulator::kLoadErased, false, "CTSendDlg.MensError.FINAL_OK.", 5},
        // The flash write fails: the controller's final state says so.
        {"flash fails", simulator::kLoadRunning, true, "CTSendDlg.ErrorBOOT.", 5},
    };
    SetMonitor(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("state.ppr", 5);
        Remote([&](simulator::RemoteLoading& r) {
            r = simulator::RemoteLoading();
            r.stoppingPolls = 0;
            if (c.state == simulator::kLoadErased || c.state == simulator::kLoadChecked) {
                r.Memory() = RemoteMemory(5);
            }
            r.SetState(c.state);
            r.faults.flashFails = c.flashFails;
        });
        DialModem();
        Run(RemoteOptions(records));
        EXPECT_EQ(Messages(), std::vector<std::string>{c.message});
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.RecordsTaken(), c.records);
            EXPECT_EQ(r.Erases(), c.state == simulator::kLoadRunning ? 1 : 0);
            EXPECT_EQ(r.FlashWrites(), 1);
        });
        hooked_.ClearMessages();
    }
}

TEST_F(RemoteLoadTest, CrcTakesItsTimeAndCancelEndsTheWait) {
    struct Case {
        const char* name;
        std::chrono::milliseconds crcTime;
        bool cancel;
    };
    // Longer than the link's 300 ms, shorter than the 5 s the CRC may take;
    // then one that Cancel cuts short.
    const Case cases[] = {{"slow", 1500ms, false}, {"cancelled", 30s, true}};
    SetMonitor(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = RemoteRecordFile("slow.ppr", 4);
        Remote([&](simulator::RemoteLoading& r) {
            r = simulator::RemoteLoading();
            r.faults.crcTime = c.crcTime;
        });
        DialModem();
        sim_.ClearLog();
        reporter_ = std::make_unique<LoaderResultReporter>(library_);
        reporter_->Bind();
        worker_ = std::make_unique<LoaderWorker>(view_, hooked_, *reporter_, settings_, table_, RemoteOptions(records));
        ASSERT_TRUE(worker_->Start());
        if (c.cancel) {
            const auto asked = [&] {
                const std::vector<std::string> commands = Commands();
                return std::find(commands.begin(), commands.end(), "25") != commands.end();
            };
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            while (!asked() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
            std::this_thread::sleep_for(100ms);
            const auto cancelled = std::chrono::steady_clock::now();
            worker_->Cancel();
            worker_->Join();
            EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 2s);
            // The link says the answer did not come; nothing more.
            EXPECT_EQ(Messages(), std::vector<std::string>{"ControlRS.NO_RESP"});
        } else {
            worker_->Join();
            EXPECT_EQ(Messages(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
        }
        EXPECT_EQ(view_.finished, std::optional<bool>(!c.cancel));
        // One request: the wait was long enough for the answer.
        const std::vector<std::string> commands = Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "25"), 1);
        Remote([&](simulator::RemoteLoading& r) {
            EXPECT_EQ(r.FlashWrites(), c.cancel ? 0 : 1);
            // A cancelled load stays where it was, to be resumed.
            if (c.cancel) {
                EXPECT_EQ(r.State(), simulator::kLoadReceiving);
            }
        });
        hooked_.ClearMessages();
        view_.Reset();
    }
}

}  // namespace
}  // namespace tavo::loader::testing
