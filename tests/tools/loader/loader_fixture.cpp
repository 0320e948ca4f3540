/*
 * Runs whole loads without widgets or hardware. SetUp prepares a scratch folder, a language file,
 * the shared state and a simulated controller on COM3; a test then makes a program with its .cfg
 * file and calls RunLoad, which runs a LoaderWorker on the test's thread. The worker is given
 * RecordingView, which answers from scripts and notes what it was shown. For loads by modem the
 * simulator is restarted with a second controller. RemoteRecordFile and RemoteMemory build the
 * same byte pattern separately, so they must change together.
 */
#include "tests/tools/loader/loader_fixture.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/atomic_file.h"
#include "platform/settings_store.h"
#include "protocol/hex_digits.h"
#include "protocol/srecord.h"
#include "testing/simulator/reply_reader.h"
#include "tools/common/language_table.h"
#include "tools/compiler/compiler.h"
#include "tools/compiler/model_table.h"

namespace tavo::loader::testing {

namespace fs = std::filesystem;

// An environment value wins over the built-in fallback, so a built test can be pointed at another
// source tree.
fs::path SourceFolder() {
    const char* source = std::getenv("TAVO_SOURCE_DIR");
    return source ? source : TAVO_SOURCE_DIR_FALLBACK;
}

void LoadKeyLanguage(const fs::path& folder) {
    static const char* keys[] = {
        "CTSendDlg.RepetirProceso.", "CTSendDlg.MensError.FILE_ERROR.", "CTSendDlg.MensError.OBJ_ERROR.",
        "CTSendDlg.MensError.FILECFG_ERROR.", "CTSendDlg.MensError.MODEM_OPEN.",
        "CTSendDlg.MensError.STOP_TIMEOUT.", "CTSendDlg.MensError.POR_RESET.", "CTSendDlg.MensError.NO_RESP.",
        "CTSendDlg.MensError.CHKSUM_ERR.", "CTSendDlg.MensError.FINAL_OK.", "CTSendDlg.MensError.RESP_ERROR.",
        "CTSendDlg.MensError.ERROR0.", "CTSendDlg.MensError.ERROR1.", "CTSendDlg.MensError.ERROR2.",
        "CTSendDlg.MensError.ERROR3.", "CTSendDlg.MensError.ERROR4.", "CTSendDlg.MensError.ERROR5.",
        "CTSendDlg.MensError.ERROR6.", "CTSendDlg.MensError.ERROR7.", "CTSendDlg.VerifiEquipo.EQUIPO_DESCO.",
        "CTSendDlg.VerifiEquipo.NUM_PERIF_ERROR.", "CTSendDlg.VerifiEquipo.LIM_VERSION.",
        "CTSendDlg.VerifiEquipo.EQUIPO_NO_MODEM.", "CTSendDlg.MensRS.VECTORES_ERROR.",
        "dlgSelect.MensError.NO_SELECT.", "CTSendDlg.IDC_ESTADO.ERROR_CHKSUM.",
        "CTSendDlg.IDC_ESTADO.BORRADO_FLASH.", "CTSendDlg.IDC_PROCESO.LOAD.", "CTSendDlg.IDC_PROCESO.VERSION.",
        "CTSendDlg.IDC_PROCESO.TABLA_VECTORES.", "CTSendDlg.IDC_PROCESO.COMPILA.",
        "CTSendDlg.IDC_PROCESO.ENVIA_GRA.", "CTSendDlg.IDC_PROCESO.ENVIA_FICHERO.",
        "CTSendDlg.Inicicar.INSTALL_ERROR.", "CTSendDlg.Inicicar.NO_HILO.", "CDConfig.Error.NumPerif.",
        "CTSendDlg.IDC_PROCESO.VERIF_PPR.", "CTSendDlg.IDC_PROCESO.ENVIA_STOP.", "CTSendDlg.IDC_PROCESO.BORRA_DATOS.",
        "CTSendDlg.IDC_PROCESO.VERIF_MEM.", "CTSendDlg.IDC_PROCESO.GRABA_FLASH.", "CTSendDlg.ReintentaTransmision.",
        "CTSendDlg.ErrorBOOT.",
        "CTSendDlg.IDC_PROCESO.MARCADO.", "CTSendDlg.IDC_PROCESO.CUELGA.", "ControlRS.MensError.BUSY.",
        "ControlRS.MensError.NO_ANSWER.", "ControlRS.MensError.NO_CARRIER.", "ControlRS.MensError.NO_DIALTONE.",
        "ControlRS.MensError.NO_LLAMA.", "ControlRS.MensError.NO_MODEM.", "ControlRS.MensError.REINTENTO.",
        "ControlRS.MensError.TRANSMIT.", "CPIN.NoPin.", "CPIN.Ok.", "CPIN.SimPuk.", "CPIN.NoReconoce.",
        "CPIN.Edit.Error.", "ControlRS.Modem.Reintento.", "ControlRS.Modem.Salir.",
    };
    std::ostringstream text;
    for (const char* key : keys) text << key << "->" << key << "\r\n";
    // These texts carry values, so their placeholders must fit in number, order and type what the
    // loader passes in.
    text << "CTSendDlg.MensError.FILE_NOT_FOUND.->FILE_NOT_FOUND %s\r\n"
         << "CTSendDlg.MensError.FILE_TYPE_ERROR.->FILE_TYPE_ERROR %s\r\n"
         << "CTSendDlg.MensError.FILE_NOT_CREATE.->FILE_NOT_CREATE %s\r\n"
         << "CTSendDlg.MensError.FILECFG_NOT_FOUND.->FILECFG_NOT_FOUND %s\r\n"
         << "CTSendDlg.MensError.LINEA_ERROR.->LINEA_ERROR %i %s\r\n"
         << "CTSendDlg.VerifiEquipo.ERROR_VERSION.->ERROR_VERSION %s\r\n"
         << "CTSendDlg.Inicicar.VALOR_MODELO.->VALOR_MODELO %s|%s|%s\r\n"
         << "CTSendDlg.IDC_ESTADO.LINEAS_ENVIADAS.->%i/%i\r\n"
         << "CTSendDlg.ContinuaTransmision.->CONTINUA %i\r\n"
         << "CTSendDlg.IDC_TIEMPO.LINEAS_MINUTO.->%i:%i\r\n"
         << "CTSendDlg.IDC_TIEMPO.LINEAS_SEGUNDO.->%i s\r\n"
         << "ControlRS.MensError.NO_RESP.->ControlRS.NO_RESP\r\n";
    const fs::path path = folder / "keys.lng";
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is loaded.
    std::ofstream(path, std::ios::binary) << text.str();
    ASSERT_TRUE(tools::LoadLanguageFileFromPath(path.string()));
}

// The lock ends before onNote runs, because a callback that calls Notes would otherwise block on
// the same non-recursive mutex.
void RecordingView::Note(const std::string& kind, const std::string& text) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        notes_.emplace_back(kind, text);
    }
    if (onNote) onNote(kind, text);
}

std::vector<std::string> RecordingView::Notes(const std::string& kind) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> texts;
    for (const auto& [k, text] : notes_) {
        if (k == kind) texts.push_back(text);
    }
    return texts;
}

// Setting fileDialogs to 0 also makes fileChoices start again at its first entry, since the count
// is the index. Entries already taken from retryAnswers and linkDialogScript were erased and do
// not come back.
void RecordingView::Reset() {
    std::lock_guard<std::mutex> lock(mutex_);
    notes_.clear();
    finished.reset();
    linkDialogs = 0;
    fileDialogs = 0;
}

void RecordingView::ShowProgress(int permille, const std::string& percent) {
    Note("bar", std::to_string(permille));
    Note("percent", percent);
}

// The old count picks the answer: with two choices, the third call has n = 2 and gets nullopt, as
// if the user had cancelled.
std::optional<std::string> RecordingView::ChooseProgramFile() {
    const std::size_t n = static_cast<std::size_t>(fileDialogs++);
    return n < fileChoices.size() ? fileChoices[n] : std::nullopt;
}

// Note takes the mutex itself, so it must be called before the lock here. An onNote callback can
// therefore still add the answer to the question it is being told about.
ModemRetryAnswer RecordingView::AskModemRetry(const std::string& message) {
    Note("retry", message);
    std::lock_guard<std::mutex> lock(mutex_);
    if (retryAnswers.empty()) return ModemRetryAnswer::GiveUp;
    const ModemRetryAnswer answer = retryAnswers.front();
    retryAnswers.erase(retryAnswers.begin());
    return answer;
}

std::optional<int> RecordingView::ChooseModel(const std::vector<TargetEntry>&) { return modelChoice; }

// A script of one entry decides the first dialog, and linkDialogEnd the later ones. The caller's
// link changes only on Ok with values set; otherwise it stays as passed in.
LinkDialogEnd RecordingView::EditLinkSettings(LinkSettings& link, const LoaderSettings&) {
    ++linkDialogs;
    LinkDialogEnd end = linkDialogEnd;
    if (!linkDialogScript.empty()) {
        end = linkDialogScript.front();
        linkDialogScript.erase(linkDialogScript.begin());
    }
    if (end == LinkDialogEnd::Ok && linkDialogValues) link = *linkDialogValues;
    return end;
}

// An empty finished means no end was reported, which tests can tell apart from a load that ended
// in failure.
void RecordingView::Finish(bool success) { finished = success; }

void LoaderFixture::SetUp() {
    // A folder left by an earlier process with the same id is cleared, so no stale program or
    // settings file is picked up.
    scratch_ = fs::temp_directory_path() / ("tavo_loader_" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    LoadKeyLanguage(scratch_);
    // The isolated state is applied before the library is loaded, so that the library works on the
    // test's own block.
    state_.Apply();
    ASSERT_EQ(workstation_.Load(), platform::SharedStateLibrary::LoadStatus::Loaded);
    SetMonitor(1);
    simulator::ControllerConfig controller;
    controller.peripheral = kPeripheral;
    controller.model = "36";
    controller.version = "12";
    ASSERT_TRUE(sim_.AddController(controller).ok);
    // SlavePath is exported as COM3 only once the simulator runs, and before any load opens the
    // port.
    ASSERT_TRUE(sim_.Start().ok);
    ::setenv("TAVO_COM3", sim_.SlavePath().c_str(), 1);
    platform::SettingsStore store("TSEND");
    // The shipped table goes into the store first; LoadTargetTable then fills settings_ and table_
    // from it, which RunLoad hands to the worker.
    ASSERT_TRUE(InstallTargetTable(store, (SourceFolder() / "data/loader/TsendModelos.ini").string()));
    ASSERT_TRUE(LoadTargetTable(store, settings_, table_));
}

// The worker goes first, while the simulator, view and bridge it was given still exist.
void LoaderFixture::TearDown() {
    worker_.reset();
    sim_.Stop();
    ::unsetenv("TAVO_COM3");
    tools::FreeLanguageFile();
    fs::remove_all(scratch_);
}

void LoaderFixture::SetMonitor(short word) { workstation_.SetTavoVisual(word); }

fs::path LoaderFixture::CompileExample(const std::string& name) {
    const fs::path examples = SourceFolder() / "data/examples";
    // All examples are copied so that the compiler works in the scratch folder and leaves the
    // source tree alone. Overwriting lets one test compile several programs. copy_file throws on a
    // subfolder, so the examples folder must stay flat.
    for (const auto& entry : fs::directory_iterator(examples)) {
        fs::copy_file(entry.path(), scratch_ / entry.path().filename(), fs::copy_options::overwrite_existing);
    }
    platform::SettingsStore settings("TCOMP");
    compiler::InstallModelTable(settings, (SourceFolder() / "data/compiler/TCOMP.ini").string());
    compiler::LogCollector host;
    compiler::CompilerOptions options;
    options.sourcePath = (scratch_ / (name + ".prg")).string();
    options.programFolder = (SourceFolder() / "data/models").string();
    {
        compiler::Compiler compiler(host, settings, options);
        compiler.RunToEnd();
    }
    const fs::path object = scratch_ / (name + ".obj");
    // ASSERT_ macros need a void function, so a failed compile is recorded here with the
    // compiler's log and the path is returned all the same.
    EXPECT_TRUE(fs::exists(object) && fs::file_size(object) > 0) << host.log;
    return object;
}

void LoaderFixture::WriteLinkFile(const fs::path& program, const std::string& peripheral) {
    fs::path cfg = program;
    cfg.replace_extension(".cfg");
    ASSERT_TRUE(platform::WriteFileAtomic(cfg.string(), peripheral + " 03 00 00 00 2\r\n"));
}

LoaderOptions LoaderFixture::FastOptions(const fs::path& program) const {
    LoaderOptions options;
    options.programPath = program.string();
    options.firstRecordDelay = std::chrono::milliseconds(20);
    options.busyDelay = std::chrono::milliseconds(20);
    options.maxResetRequestsUnattended = 5;
    return options;
}

void LoaderFixture::StartModemLine() {
    using namespace std::chrono_literals;
    // The simulator is stopped before the modem and the second controller are added. After the new
    // start its path is exported again, as it may differ from the old one.
    sim_.Stop();
    simulator::ModemConfig modem;
    modem.guardTime = 50ms;
    sim_.SetModem(modem);
    simulator::ControllerConfig remote;
    remote.peripheral = kRemote;
    remote.model = "36";  // by modem from firmware 20 on
    remote.version = "25";
    ASSERT_TRUE(sim_.AddController(remote).ok);
    ASSERT_TRUE(sim_.Start().ok);
    ::setenv("TAVO_COM3", sim_.SlavePath().c_str(), 1);
}

void LoaderFixture::DialModem(bool echo) {
    using namespace std::chrono_literals;
    // With a call already up, the commands would go down the line to the controller instead of to
    // the modem.
    if (sim_.ModemLineUp()) return;
    platform::SerialPort port;
    ASSERT_TRUE(port.Open(sim_.SlavePath(), {}));
    for (const char* command : {echo ? "ATE1\r" : "ATE0\r", "ATDT5551234\r"}) {
        ASSERT_TRUE(port.Write(command));
        std::string reply;
        const auto deadline = std::chrono::steady_clock::now() + 3s;
        // The reply is searched rather than compared, because with echo on it also holds the
        // command. Running out of the 3 s just ends the loop; the check of the line at the end
        // then fails the test.
        while (reply.find("OK\r\n") == std::string::npos && reply.find("CONNECT") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(simulator::ReadUntil(port, reply, '\n', 50ms));
        }
    }
    // The port is released here so that the loader can open the same line.
    port.Close();
    ASSERT_TRUE(sim_.ModemLineUp());
}

fs::path LoaderFixture::RemoteRecordFile(const std::string& name, int dataRecords,
                                         const std::vector<std::string>& extra, int peripheral) {
    std::vector<std::string> lines = {"S00600004844521B"};
    for (int i = 0; i < dataRecords; ++i) {
        std::string data;
        // Bytes count up from 1 and wrap at 256: record 0 holds 01 to 10 hex, record 1 holds 11 to
        // 20, and the last byte of record 15 is 00.
        for (int b = 0; b < 16; ++b) data += protocol::HexByte(static_cast<std::uint8_t>(i * 16 + b + 1));
        lines.push_back(*protocol::FormatSRecord('1', 0x1000u + 16u * static_cast<unsigned>(i), 4, data));
    }
    // Extra lines go in as they are, with no checksum added, so a test can slip in faulty records.
    lines.insert(lines.end(), extra.begin(), extra.end());
    lines.push_back("S9030000FC");
    const fs::path path = scratch_ / name;
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) out << line << "\r\n";
    fs::path cfg = path;
    cfg.replace_extension(".cfg");
    char first[40];
    // The long form of the line carries its own send values. Peripheral 8 gives 08 at the front
    // and 33 characters in all, which fit the buffer with their terminator.
    std::snprintf(first, sizeof first, "%02d 03 00 00 00 2 02 000300 060000", peripheral);
    // A stream writes this text, not a printf format, so both percent signs reach the file. The
    // closing % is the flag line: no PIN and an empty init string.
    std::ofstream(cfg, std::ios::binary) << first << "\r\nATDT%%5551234\r\n%";
    return path;
}

// Record i fills 16 bytes from 1000 hex + 16 * i, so record 2 starts at 1020 hex. At most 3840
// records fit below the end of the 65536 bytes.
std::vector<std::uint8_t> LoaderFixture::RemoteMemory(int dataRecords) {
    std::vector<std::uint8_t> memory(65536, 0);
    for (int i = 0; i < dataRecords; ++i) {
        for (int b = 0; b < 16; ++b) memory[0x1000u + 16u * i + b] = static_cast<std::uint8_t>(i * 16 + b + 1);
    }
    return memory;
}

LoaderOptions LoaderFixture::RemoteOptions(const fs::path& program) const {
    using namespace std::chrono_literals;
    LoaderOptions options = FastOptions(program);
    options.flashWait = 20ms;
    options.statePollDelay = 20ms;
    options.maxStatePolls = 10;
    return options;
}

// Run returns when the load is over, so tests can look at the view, the messages and the simulator
// straight away. The reporter is bound before the worker gets it.
void LoaderFixture::RunLoad(const LoaderOptions& options) {
    reporter_ = std::make_unique<LoaderResultReporter>(library_);
    reporter_->Bind();
    worker_ = std::make_unique<LoaderWorker>(view_, bridge_, *reporter_, settings_, table_, options);
    worker_->Run();
}

// Everything recorded is cleared before the run, so what a test counts afterwards belongs to this
// load alone.
void LoaderFixture::RunLoadAfresh(const LoaderOptions& options) {
    bridge_.ClearMessages();
    view_.Reset();
    sim_.ClearLog();
    RunLoad(options);
}

// With the key language loaded, a fixed message reads as its own key, and tests can compare
// against key names.
std::vector<std::string> LoaderFixture::MessageTexts() const {
    std::vector<std::string> texts;
    for (const auto& m : bridge_.Messages()) texts.push_back(m.text);
    return texts;
}

std::string LoaderFixture::ReadFile(const fs::path& path) const {
    std::string bytes;
    platform::ReadWholeFile(path.string(), bytes, platform::kSourceFileLimit);
    return bytes;
}

}  // namespace tavo::loader::testing
