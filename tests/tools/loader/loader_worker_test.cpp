// Whole loads against the simulated controller's boot loader, through the
// real serial port on a pseudo-terminal: the programs of data/examples
// compiled as a user would, the records checked against what the
// controller's memory received, and the boot loader's busy, error, silent
// and garbled answers, the power cycle and Cancel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <thread>

#include "tests/tools/loader/loader_fixture.h"
#include "tools/loader/object_conversion.h"

namespace tavo::loader::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using platform::MsgAnswer;

// Splits at LF and drops every CR, so files with either line ending give the same lines. Empty
// lines inside the text are kept, which keeps an index equal to the position in the file; a
// closing line end adds no extra line. "A\r\n\r\nB" gives "A", "" and "B".
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (c != '\r') {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// Reads the two hex digits that start at character offset at, so byte b of a digit string lies at
// 2 * b: Byte("0A1F", 2) is 0x1F. An offset past the end or text that is not hex throws, which
// fails the test.
std::uint8_t Byte(const std::string& hex, std::size_t at) {
    return static_cast<std::uint8_t>(std::stoul(hex.substr(at, 2), nullptr, 16));
}

// Judges a load by what the simulated controller holds afterwards, not by what the loader reports
// about itself. The helpers take a peripheral number because several tests add further controllers
// to the same simulator.
class LoaderWorkerTest : public LoaderFixture {
protected:
    // The map is copied inside the callback, so callers compare a snapshot and keep no reference
    // into the controller. Addresses no record wrote are expected to be absent, which is why an
    // empty map can stand for "nothing was loaded".
    std::map<std::uint32_t, std::uint8_t> Memory(int peripheral = kPeripheral) {
        std::map<std::uint32_t, std::uint8_t> memory;
        sim_.WithController(peripheral, [&](simulator::Controller& c) { memory = c.Boot().Memory(); });
        return memory;
    }
    std::string Vectors(int peripheral = kPeripheral) {
        std::string table;
        sim_.WithController(peripheral, [&](simulator::Controller& c) { table = c.VectorTable(); });
        return table;
    }
    // Replaces the whole set of faults, so passing {} takes back all that an earlier case had set.
    void BootFaults(const simulator::BootFaults& faults, int peripheral = kPeripheral) {
        sim_.WithController(peripheral, [&](simulator::Controller& c) { c.Boot().faults = faults; });
    }
    // Every program line of the object file where its model puts it: the
    // slot's vector from the controller's own table, then the two operand
    // words; every text at its place; the program name.
    void ExpectObjectInMemory(const fs::path& object, const TargetEntry& e, int peripheral) {
        const std::vector<std::string> lines = Lines(ReadFile(object));
        const std::map<std::uint32_t, std::uint8_t> memory = Memory(peripheral);
        const std::string vectors = Vectors(peripheral);
        // Two write positions run side by side: program lines move the one, text lines the other,
        // in whatever order the object file mixes them.
        std::uint32_t program = e.IniPrograma, text = e.IniTextos;
        int programLines = 0, texts = 0;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.size() == 5 && line[0] == '*') {
                // The four hex digits after the star count program lines, not bytes. With an
                // IncPrograma of 6, "*0010" moves to 16 * 6 = 96 bytes past IniPrograma.
                program = static_cast<std::uint32_t>(std::stoul(line.substr(1), nullptr, 16)) * e.IncPrograma +
                          e.IniPrograma;
            } else if (line.size() == e.LonPrograma) {
                // The slot number is decimal, unlike the operands behind it. It counts entries of
                // LonVector characters in the controller's vector table.
                const std::size_t slot = std::stoul(line.substr(0, 2));
                std::string vector = vectors.substr(slot * e.LonVector, e.LonVector);
                // A program line fills IncPrograma bytes, that is twice as many hex digits. Eight
                // of them are the operands and the vector has the rest: with an IncPrograma of 6,
                // 12 - 8 = 4 digits.
                const std::size_t width = 2u * e.IncPrograma - 8;
                // Fits the vector to its width from the left: zeros are put in front of a short
                // one here, and the next statement keeps the last digits of a long one. At a width
                // of 4, "1A0" becomes "01A0" and "00C1A0" becomes "C1A0". The std::min keeps the
                // unsigned subtraction from wrapping when the vector is longer than the width.
                vector = std::string(width - std::min(width, vector.size()), '0') + vector;
                const std::string data = vector.substr(vector.size() - width) + line.substr(2);
                for (std::size_t b = 0; b < data.size() / 2; ++b) {
                    // at() throws for an address no record wrote, so a gap in memory fails the
                    // test as surely as a wrong byte. A failed ASSERT leaves this helper but not
                    // the test that called it.
                    ASSERT_EQ(memory.at(program + b), Byte(data, 2 * b)) << "line " << i << " " << line;
                }
                program += e.IncPrograma;
                ++programLines;
            } else if (line.size() == e.IncTextos + 2u) {
                for (std::size_t b = 0; b < e.IncTextos; ++b) {
                    ASSERT_EQ(memory.at(text + b), static_cast<std::uint8_t>(line[1 + b])) << line;
                }
                text += e.IncTextos;
                ++texts;
            }
        }
        // Without this, an object file whose lines matched none of the lengths above would pass
        // with nothing compared.
        EXPECT_GT(programLines, 5);
        // The name is derived from the .ppr file that the conversion writes, so the object file's
        // own extension must be exchanged first.
        const std::string name = RecordProgramName(object.stem().string() + ".ppr");
        for (std::size_t b = 0; b < 8; ++b) EXPECT_EQ(memory.at(e.IniNombre + b), name[b]);
    }
    // The smallest complete load: a header, one record with AA BB at address 0000, and the end
    // record. Checksums are the complement of the low byte of the sum: 05 + 00 + 00 + AA + BB =
    // 16A, and the complement of 6A is 95. No link file is written, so the caller must supply one.
    fs::path HandMadeRecords(const std::string& name) {
        const fs::path path = scratch_ / name;
        std::ofstream(path, std::ios::binary) << "S00600004844521B\r\nS1050000AABB95\r\nS9030000FC\r\n";
        return path;
    }
};

// Each example goes into a controller of its model left to the simulator's
// defaults, as the README's path and the workstation's simulator start them.
TEST_F(LoaderWorkerTest, EveryExampleProgramLandsInItsControllersMemory) {
    struct Case {
        const char* example;
        int peripheral;
        const char* model;
    };
    const Case cases[] = {{"tavo36_lamp", kPeripheral, "36"}, {"tavo36_batch", 6, "36"}, {"tavo72_station", 7, "72"}};
    SetMonitor(7);  // started, unattended, stored link settings
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        // The fixture's own controller already has the default number; the other examples need one
        // of their own with the matching model.
        if (c.peripheral != kPeripheral) {
            simulator::ControllerConfig config;
            config.peripheral = c.peripheral;
            config.model = c.model;
            ASSERT_TRUE(sim_.AddController(config).ok);
        }
        const fs::path object = CompileExample(c.example);
        const std::string header = Lines(ReadFile(object)).front();
        // The header line of the compiled object picks the table entry, and that entry supplies
        // all addresses and widths for the memory check. The version check below makes sure it is
        // the model the example was meant for.
        const auto entry = std::find_if(table_.begin(), table_.end(),
                                        [&](const TargetEntry& e) { return e.CabeceraObj == header; });
        ASSERT_NE(entry, table_.end()) << header;
        EXPECT_EQ(std::to_string(entry->Version), c.model);
        char peripheral[4];
        std::snprintf(peripheral, sizeof peripheral, "%02d", c.peripheral);
        WriteLinkFile(object, peripheral);
        bridge_.ClearMessages();
        // Cleared so that the result of the previous example cannot pass for this one's.
        view_.finished.reset();
        RunLoad(FastOptions(object));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
        ASSERT_EQ(view_.finished, std::optional<bool>(true));
        EXPECT_EQ(workstation_.GetTSend(), ResultOk);
        EXPECT_EQ(view_.linkDialogs, 0);
        ExpectObjectInMemory(object, *entry, c.peripheral);
    }
}

TEST_F(LoaderWorkerTest, BootLoaderAnswersDecideTheOutcome) {
    struct Case {
        const char* name;
        simulator::BootFaults faults;
        bool success;
        std::string message;
        std::string state;  // a state line that must have been shown, if any
    };
    simulator::BootFaults busy;
    busy.busyReplies = 3;
    simulator::BootFaults fourLost;
    // Four lost replies must be survived and five must end the load, so the two cases hold the
    // retry limit from both sides. The garbled replies are paired in the same way.
    fourLost.silentReplies = 4;
    simulator::BootFaults fiveLost;
    fiveLost.silentReplies = 5;
    simulator::BootFaults error3;
    error3.errorAtRecord = 0;
    error3.errorCode = 3;
    // Copied from error3, so it also strikes at record 0. Code 3 has a message of its own, while
    // 12 is expected to end in the general ERROR0.
    simulator::BootFaults error12 = error3;
    error12.errorCode = 12;
    simulator::BootFaults garbled;
    garbled.badChecksumReplies = 5;
    simulator::BootFaults fourGarbled;
    fourGarbled.badChecksumReplies = 4;
    simulator::BootFaults strange;
    strange.unexpectedReplies = 5;
    const Case cases[] = {
        {"busy", busy, true, "CTSendDlg.MensError.FINAL_OK.", "CTSendDlg.IDC_ESTADO.BORRADO_FLASH."},
        {"four lost", fourLost, true, "CTSendDlg.MensError.FINAL_OK.", ""},
        {"five lost", fiveLost, false, "CTSendDlg.MensError.NO_RESP.", ""},
        {"error 3", error3, false, "CTSendDlg.MensError.ERROR3.", ""},
        {"error 12", error12, false, "CTSendDlg.MensError.ERROR0.", ""},
        {"four garbled", fourGarbled, true, "CTSendDlg.MensError.FINAL_OK.", "CTSendDlg.IDC_ESTADO.ERROR_CHKSUM."},
        {"five garbled", garbled, false, "CTSendDlg.MensError.CHKSUM_ERR.", "CTSendDlg.IDC_ESTADO.ERROR_CHKSUM."},
        {"unexpected", strange, false, "CTSendDlg.MensError.RESP_ERROR.", ""},
    };
    SetMonitor(7);
    const fs::path records = HandMadeRecords("hand.ppr");
    WriteLinkFile(records);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bridge_.ClearMessages();
        view_.Reset();
        // Set anew for every case, since the controller is shared by all of them and the faults
        // count replies.
        BootFaults(c.faults);
        RunLoad(FastOptions(records));
        // The whole list is compared: the retries on the way must stay silent, and an unattended
        // load must not add the repeat question.
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(view_.finished, std::optional<bool>(c.success));
        EXPECT_EQ(workstation_.GetTSend(), c.success ? ResultOk : ResultFailed);
        // State lines come and go during a load, so the expected one is looked for anywhere among
        // those shown.
        if (!c.state.empty()) {
            const auto states = view_.Notes("state");
            EXPECT_NE(std::find(states.begin(), states.end(), c.state), states.end());
        }
        // A load cut short leaves the boot loader running; the next "GRA" starts it afresh.
        BootFaults({});
    }
}

TEST_F(LoaderWorkerTest, EmptyLinesAndWhatFollowsTheEndRecordAreNoPartOfTheLoad) {
    struct Case {
        const char* name;
        const char* bytes;
    };
    // The program is always the same two bytes AA BB at 0000; only the
    // lines around it change.
    const Case cases[] = {
        {"empty last line", "S00600004844521B\r\nS1050000AABB95\r\nS9030000FC\r\n\r\n"},
        {"empty lines between records", "\r\nS00600004844521B\r\n\r\nS1050000AABB95\n\nS9030000FC"},
        {"a note and a damaged record after the end", "S00600004844521B\r\nS1050000AABB95\r\nS9030000FC\r\n"
                                                      "end of program\r\nS1050000AABB96\r\n"},
    };
    SetMonitor(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path records = scratch_ / "blank.ppr";
        std::ofstream(records, std::ios::binary) << c.bytes;
        WriteLinkFile(records);
        RunLoadAfresh(FastOptions(records));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"CTSendDlg.MensError.FINAL_OK."});
        EXPECT_EQ(view_.finished, std::optional<bool>(true));
        // The worker's own list must already be cleaned: no line ends, no empty lines and nothing
        // after the S9 record.
        EXPECT_EQ(worker_->RecordLines(),
                  (std::vector<std::string>{"S00600004844521B", "S1050000AABB95", "S9030000FC"}));
        const auto memory = Memory();
        // Comparing the whole map also catches a stray byte at some other address.
        EXPECT_EQ(memory, (std::map<std::uint32_t, std::uint8_t>{{0, 0xAA}, {1, 0xBB}}));
        sim_.WithController(kPeripheral, [](simulator::Controller& ctl) { EXPECT_TRUE(ctl.Boot().Finished()); });
        // Exactly the three records went to the boot loader.
        int recordsSent = 0;
        // Requests begin with "$", as in "$00GRA", so a leading "S" is enough to tell records from
        // them.
        for (const auto& entry : sim_.Log()) recordsSent += entry.telegram.rfind("S", 0) == 0 ? 1 : 0;
        EXPECT_EQ(recordsSent, 3);
    }
}

// The fourth line's sum is 05 + 00 + 02 + AA + BB = 16C, which calls for the checksum 93, not 96.
// The end record comes after it, so the damage lies inside the load.
TEST_F(LoaderWorkerTest, DamagedRecordBeforeTheEndIsStillRefusedWithItsLineInTheFile) {
    SetMonitor(7);
    const fs::path records = scratch_ / "late.ppr";
    // Line 4 of the file is the damaged one; the empty line before it counts.
    std::ofstream(records, std::ios::binary) << "S00600004844521B\r\nS1050000AABB95\r\n\r\nS1050002AABB96\r\n"
                                                "S9030000FC\r\n";
    WriteLinkFile(records);
    sim_.ClearLog();
    RunLoad(FastOptions(records));
    ASSERT_EQ(MessageTexts().size(), 1u);
    EXPECT_EQ(MessageTexts()[0].rfind("LINEA_ERROR 4 ", 0), 0u) << MessageTexts()[0];
    EXPECT_EQ(view_.finished, std::optional<bool>(false));
    // An empty log shows that the whole file is checked before the first telegram, so a bad record
    // late in the file cannot leave a half-written controller behind.
    EXPECT_TRUE(sim_.Log().empty());
    EXPECT_TRUE(Memory().empty());
}

// Models that passed no table check (made in code here) still never crash
// the worker nor leave a record file its boot loader would refuse: the
// object file is refused after the controller answered and before any
// record goes out.
TEST_F(LoaderWorkerTest, ObjectLinesTheModelCannotTurnIntoSoundRecordsAreRefused) {
    // A line of one character cannot hold the two-digit slot number. In the second case the limit
    // is the record's count, a single byte that covers address, data and checksum together: of its
    // 255, 251 data bytes leave just four for the other two.
    struct Case {
        const char* name;
        int lonPrograma;
        int incPrograma;
        const char* programLine;
    };
    const Case cases[] = {
        {"line of one character", 1, 6, "7"},
        {"record longer than its count can say", 20, 251, "021234567812345678AB"},
    };
    SetMonitor(7);
    const fs::path object = scratch_ / "short.obj";
    fs::path ppr = object;
    ppr.replace_extension(".ppr");
    WriteLinkFile(object);
    // The entry is altered in the fixture's table, which the worker is given. The copy supplies
    // the header that still selects this entry, and it undoes the changes of one case before the
    // next.
    const TargetEntry shipped = table_[0];
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        table_[0] = shipped;
        table_[0].LonPrograma = static_cast<std::uint8_t>(c.lonPrograma);
        table_[0].IncPrograma = static_cast<std::uint8_t>(c.incPrograma);
        std::ofstream(object, std::ios::binary) << shipped.CabeceraObj << "\r\n" << c.programLine << "\r\n";
        std::ofstream(ppr, std::ios::binary) << "S9030000FC\r\n";  // from an earlier load
        RunLoadAfresh(FastOptions(object));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{"CTSendDlg.MensError.OBJ_ERROR."});
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        // The old record file must go even though no new one takes its place; otherwise a later
        // load could pick up records that do not belong to this object file.
        EXPECT_FALSE(fs::exists(ppr));
        for (const auto& entry : sim_.Log()) {
            // The command stands after the start character and the two-digit peripheral number,
            // hence offset 3. Version requests are allowed in the log; the request that starts the
            // boot loader is not.
            EXPECT_NE(entry.telegram.substr(3, 3), "GRA");
            EXPECT_NE(entry.telegram.substr(0, 1), "S");
        }
        EXPECT_TRUE(Memory().empty());
    }
    table_[0] = shipped;
}

TEST_F(LoaderWorkerTest, ControllerWithoutGraIsReachedByPowerCycling) {
    sim_.Stop();
    // A simulator of its own, because the fixture's controller would answer "GRA". The port
    // variable must point to its terminal before the worker starts and opens the link.
    simulator::Simulator sim;
    ASSERT_TRUE(sim.AddController({.peripheral = 9, .answersGra = false}).ok);
    ASSERT_TRUE(sim.Start().ok);
    ::setenv("TAVO_COM3", sim.SlavePath().c_str(), 1);
    SetMonitor(5);  // started, stored link settings, a technician at hand
    const fs::path records = HandMadeRecords("cycle.ppr");
    // One send per request and a short reply time-out, so "GRA" gives up soon.
    fs::path cfg = records;
    cfg.replace_extension(".cfg");
    // The 01 is the number of sends and 000100 the reply time-out in milliseconds; the last field
    // is the call time-out, which plays no part without a modem.
    std::ofstream(cfg, std::ios::binary) << "09 03 00 00 00 2 01 000100 060000\r\n";
    reporter_ = std::make_unique<LoaderResultReporter>(library_);
    reporter_->Bind();
    // The worker is started by hand because the test has to act while the load is running: the
    // controller must be switched off and on between the loader's requests.
    worker_ = std::make_unique<LoaderWorker>(view_, bridge_, *reporter_, settings_, table_, FastOptions(records));
    ASSERT_TRUE(worker_->Start());
    // Five unanswered "GRA" at the link's settings, the question, then two
    // requests in reset mode before the switch.
    const auto resetRequests = [&] {
        // Requests in reset mode go to number 00 instead of 09, which tells them from the five
        // sent earlier at the link's settings.
        int n = 0;
        for (const auto& entry : sim.Log()) n += entry.telegram.rfind("$00GRA", 0) == 0;
        return n;
    };
    // The deadline keeps the test from hanging should the loader not get as far as reset mode; the
    // checks after Join then show the failure.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (resetRequests() < 2 && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
    ASSERT_TRUE(sim.PowerCycle(9));
    worker_->Join();
    // The link says the controller did not answer; then the question.
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"ControlRS.NO_RESP", "CTSendDlg.MensError.POR_RESET.",
                                                        "CTSendDlg.MensError.FINAL_OK."}));
    EXPECT_EQ(view_.finished, std::optional<bool>(true));
    const auto counts = view_.Notes("reset count");
    // Two requests went unanswered before the switch, so the counter must have moved on from its
    // first value.
    ASSERT_GE(counts.size(), 3u);
    EXPECT_EQ(counts[0], "0");
    EXPECT_EQ(view_.Notes("reset window"), (std::vector<std::string>{"shown", "hidden"}));
    sim.WithController(9, [](simulator::Controller& c) {
        // The load has to carry on after the power cycle, down to the two bytes in memory, and not
        // just get its "GRA" answered.
        EXPECT_EQ(c.Boot().Memory(), (std::map<std::uint32_t, std::uint8_t>{{0, 0xAA}, {1, 0xBB}}));
    });
    sim.Stop();
}

TEST_F(LoaderWorkerTest, CancelDuringTheWaitForTheFirstRecordEndsAtOnce) {
    SetMonitor(7);
    const fs::path records = HandMadeRecords("cancel.ppr");
    WriteLinkFile(records);
    LoaderOptions options = FastOptions(records);
    // Far longer than the two seconds allowed below, so the test passes only if Cancel interrupts
    // the wait itself.
    options.firstRecordDelay = 60s;
    reporter_ = std::make_unique<LoaderResultReporter>(library_);
    reporter_->Bind();
    worker_ = std::make_unique<LoaderWorker>(view_, bridge_, *reporter_, settings_, table_, options);
    ASSERT_TRUE(worker_->Start());
    ASSERT_TRUE(sim_.WaitForLog(1, 10s));  // "GRA"
    // The log shows that the request arrived, not that the loader has taken the answer; the pause
    // gives it time to enter the wait.
    std::this_thread::sleep_for(50ms);
    const auto cancelled = std::chrono::steady_clock::now();
    worker_->Cancel();
    worker_->Join();
    EXPECT_LT(std::chrono::steady_clock::now() - cancelled, 2s);
    EXPECT_EQ(view_.finished, std::optional<bool>(false));
    EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
    // The user asked for the end, so no error message and no repeat question may follow, and the
    // record that was waiting must not go out.
    EXPECT_TRUE(MessageTexts().empty());
    EXPECT_TRUE(Memory().empty());
}

TEST_F(LoaderWorkerTest, FailedTransferRepeatedWithYesThenSucceeds) {
    // The value is a set of flags: 1 for started, 2 for unattended, 4 for stored link settings. So
    // 5 leaves someone to answer the repeat question, which 7 would suppress.
    SetMonitor(5);
    const fs::path records = HandMadeRecords("again.ppr");
    WriteLinkFile(records);
    simulator::BootFaults once;
    // The error code stays at its default, which the loader shows as ERROR5. The fault is not
    // cleared between the attempts, so the repeat succeeds because the error is reported a single
    // time.
    once.errorAtRecord = 0;
    BootFaults(once);
    RunLoad(FastOptions(records));  // the repeat question is answered Yes
    EXPECT_EQ(MessageTexts(), (std::vector<std::string>{"CTSendDlg.MensError.ERROR5.", "CTSendDlg.RepetirProceso.",
                                                        "CTSendDlg.MensError.FINAL_OK."}));
    EXPECT_EQ(view_.finished, std::optional<bool>(true));
    EXPECT_EQ(workstation_.GetTSend(), ResultOk);
}

TEST_F(LoaderWorkerTest, BadInputStopsBeforeAnythingIsSent) {
    struct Case {
        const char* name;
        const char* file;
        const char* bytes;
        const char* cfg;  // nullptr: none
        // Just the start of the expected text; some messages go on with details such as the file.
        std::string message;
    };
    const Case cases[] = {
        {"record one digit off", "bad.ppr", "S00600004844521B\r\nS1050000AABB96\r\n", "05 03 00 00 00 2\r\n",
         "LINEA_ERROR 2 "},
        {"empty record file", "empty.a21", "", "05 03 00 00 00 2\r\n", "CTSendDlg.MensError.FILE_ERROR."},
        {"no extension", "noext", "S9030000FC\r\n", "05 03 00 00 00 2\r\n", "FILE_TYPE_ERROR "},
        {"unknown extension", "prog.txt", "S9030000FC\r\n", "05 03 00 00 00 2\r\n", "FILE_TYPE_ERROR "},
        {"no link file", "nocfg.ppr", "S9030000FC\r\n", nullptr, "FILECFG_NOT_FOUND "},
        {"short link file", "short.ppr", "S9030000FC\r\n", "05 03 00\r\n", "CTSendDlg.MensError.FILECFG_ERROR."},
        {"link file out of range", "range.ppr", "S9030000FC\r\n", "05 12 00 00 00 2\r\n",
         "CTSendDlg.MensError.FILECFG_ERROR."},
        {"unknown model", "unknown.obj", "TAVO-999 V9\r\n0212345678\r\n", "05 03 00 00 00 2\r\n",
         "CTSendDlg.VerifiEquipo.EQUIPO_DESCO."},
    };
    SetMonitor(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path program = scratch_ / c.file;
        std::ofstream(program, std::ios::binary) << c.bytes;
        fs::path cfg = scratch_ / c.file;
        cfg.replace_extension(".cfg");
        // A case without a link file must really have none beside the program, so any that is
        // there is removed.
        if (c.cfg) std::ofstream(cfg, std::ios::binary) << c.cfg;
        else fs::remove(cfg);
        bridge_.ClearMessages();
        sim_.ClearLog();
        RunLoad(FastOptions(program));
        ASSERT_EQ(MessageTexts().size(), 1u);
        EXPECT_EQ(MessageTexts()[0].substr(0, c.message.size()), c.message);
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        // Faulty link settings must not fall back on the settings dialog when stored settings were
        // asked for.
        EXPECT_EQ(view_.linkDialogs, 0);
        // Only the unknown model may have asked the controller who it is.
        for (const auto& entry : sim_.Log()) EXPECT_EQ(entry.telegram.substr(3, 3), "VER");
    }
}

TEST_F(LoaderWorkerTest, ControllerOfAnotherModelOrFirmwareIsRefused) {
    struct Case {
        const char* model;
        const char* version;
        std::string message;
    };
    // The TAVO36 takes firmware 10 to 29.
    const Case cases[] = {{"72", "12", "ERROR_VERSION TAVO36 V1"},
                          {"36", "09", "CTSendDlg.VerifiEquipo.LIM_VERSION."},
                          {"36", "30", "CTSendDlg.VerifiEquipo.LIM_VERSION."}};
    SetMonitor(7);
    const fs::path object = CompileExample("tavo36_lamp");
    int peripheral = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        simulator::ControllerConfig config;
        // Counted up before use, giving 21, 22 and 23: controllers added for earlier cases stay on
        // the line, so each needs a new number. All have two digits, as the link file expects.
        config.peripheral = ++peripheral;
        config.model = c.model;
        config.version = c.version;
        ASSERT_TRUE(sim_.AddController(config).ok);
        WriteLinkFile(object, std::to_string(peripheral));
        bridge_.ClearMessages();
        RunLoad(FastOptions(object));
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(view_.finished, std::optional<bool>(false));
        EXPECT_TRUE(Memory(peripheral).empty());
    }
}

TEST_F(LoaderWorkerTest, CancelledFileDialogOpensNoLink) {
    // Started, but without stored settings, and the options name no program, so the file dialog is
    // the first thing needed.
    SetMonitor(1);
    RunLoad(LoaderOptions{});
    EXPECT_EQ(view_.fileDialogs, 1);
    EXPECT_EQ(view_.finished, std::optional<bool>(false));
    EXPECT_EQ(workstation_.GetTSend(), ResultFailed);
    EXPECT_TRUE(sim_.Log().empty());
}

TEST_F(LoaderWorkerTest, DialogSettingsAreWrittenBesideTheProgram) {
    SetMonitor(3);  // unattended: no repeat question, but the dialog is shown
    const fs::path records = HandMadeRecords("dialog.ppr");
    // The file first names peripheral 07 while the dialog enters the fixture's own number, so the
    // final comparison shows that the dialog's values replaced it.
    WriteLinkFile(records, "07");
    LinkSettings entered;
    DefaultLinkSettings(entered, settings_);
    entered.PeripheralNumber = kPeripheral;
    // The index counts from zero and the file from one: index 2 is written as 03, the port COM3.
    entered.PortIndex = 2;
    entered.LoadRetries = 2;
    view_.linkDialogValues = entered;
    RunLoad(FastOptions(records));
    EXPECT_EQ(view_.linkDialogs, 1);
    EXPECT_EQ(view_.finished, std::optional<bool>(true));
    fs::path cfg = records;
    cfg.replace_extension(".cfg");
    // The 05, 03 and 02 are the values entered above; the rest are the defaults, among them 1000
    // ms for a reply and 60000 ms for a call.
    EXPECT_EQ(ReadFile(cfg), "05 03 00 00 00 2 02 001000 060000\r\n");
}

}  // namespace
}  // namespace tavo::loader::testing
