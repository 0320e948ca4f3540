// A whole boot-loader transfer against the simulated controller, its
// replies paced at 38400 baud with 10 bits a character (7 data bits, even
// parity, one start and one stop bit), as the boot loader's line runs.
// Every record waits for its answer, so the line limit is the time the
// records and their answers take on the line; the figure is how close the
// loader comes to it. The first-record wait of the protocol is left out.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "platform/atomic_file.h"
#include "platform/shared_state_library.h"
#include "protocol/hex_digits.h"
#include "protocol/srecord.h"
#include "testing/simulator/simulator.h"
#include "tools/common/scripted_gui_bridge.h"
#include "tools/loader/loader_result_reporter.h"
#include "tools/loader/loader_worker.h"

namespace {

using namespace tavo;

constexpr std::uint32_t kBaud = 38400;
constexpr int kBitsPerChar = 10;
constexpr int kRecords = 600;
constexpr int kDataBytes = 16;
// Each answer: a 12-character S0 record and CR LF.
constexpr std::size_t kAnswerBytes = 14;

class QuietView : public loader::LoaderView {
public:
    void ShowProgramPath(const std::string&) override {}
    void ShowProcess(const std::string&) override {}
    void ShowState(const std::string&) override {}
    void ShowTimeLeft(const std::string&) override {}
    void ShowProgress(int, const std::string&) override {}
    std::optional<std::string> ChooseProgramFile() override { return std::nullopt; }
    std::optional<int> ChooseModel(const std::vector<loader::TargetEntry>&) override { return std::nullopt; }
    loader::LinkDialogEnd EditLinkSettings(loader::LinkSettings&, const loader::LoaderSettings&) override {
        return loader::LinkDialogEnd::Cancel;
    }
    void ShowResetWindow(bool) override {}
    void ShowResetCount(const std::string&) override {}
    void Finish(bool success) override { succeeded = success; }
    bool succeeded = false;
};

}  // namespace

int main() {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavo_transfer_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);

    std::vector<std::string> records{protocol::FormatSRecord('0', 0, 4, "54383330")};
    std::map<std::uint32_t, std::uint8_t> expected;
    for (int r = 0; r < kRecords; ++r) {
        std::string data;
        const std::uint32_t address = 0x1000 + static_cast<std::uint32_t>(r * kDataBytes);
        for (int b = 0; b < kDataBytes; ++b) {
            const auto value = static_cast<std::uint8_t>(r * 7 + b);
            expected[address + static_cast<std::uint32_t>(b)] = value;
            data += protocol::HexByte(value);
        }
        records.push_back(protocol::FormatSRecord('1', address, 4, data));
    }
    records.push_back(protocol::FormatSRecord('9', 0x1000, 4, ""));
    std::string file;
    for (const std::string& record : records) file += record + "\r\n";
    const std::string program = (folder / "BENCH.ppr").string();
    platform::WriteFileAtomic(program, file);
    platform::WriteFileAtomic((folder / "BENCH.cfg").string(), "05 06 01 00 00 2\r\n");

    simulator::Simulator sim;
    sim.AddController({.peripheral = 5});
    sim.SetPacing(kBaud, kBitsPerChar);
    if (!sim.Start()) {
        std::printf("FAILED: the simulator did not start\n");
        return 1;
    }
    ::setenv("TAVO_COM3", sim.SlavePath().c_str(), 1);

    QuietView view;
    tools::ScriptedGuiBridge bridge;
    bridge.ScriptAnswers({platform::MsgAnswer::No});
    platform::SharedStateLibrary library((folder / "no-such-library.so").string());
    loader::LoaderResultReporter reporter(library);
    loader::LoaderSettings settings;
    std::vector<loader::TargetEntry> table(1);
    loader::LoaderOptions options;
    options.programPath = program;
    options.storedLink = true;
    options.firstRecordDelay = std::chrono::milliseconds(0);

    const double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = std::chrono::steady_clock::now();
    {
        loader::LoaderWorker worker(view, bridge, reporter, settings, table, options);
        worker.Run();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double cpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;

    // Bytes that crossed the line, as the controller logged them.
    std::size_t requestBytes = 0, recordLines = 0;
    for (const auto& entry : sim.Log()) {
        if (entry.telegram.empty() || entry.telegram[0] != 'S') continue;
        requestBytes += entry.telegram.size();
        ++recordLines;
    }
    std::map<std::uint32_t, std::uint8_t> memory;
    sim.WithController(5, [&](simulator::Controller& c) { memory = c.Boot().Memory(); });
    sim.Stop();
    std::filesystem::remove_all(folder);

    const std::size_t lineBytes = requestBytes + recordLines * kAnswerBytes;
    const double limit = static_cast<double>(lineBytes) * kBitsPerChar / kBaud;
    const bool ok = view.succeeded && memory == expected && recordLines == records.size();
    std::printf("%s: %zu records, %zu bytes on the line at %u baud\n", ok ? "LOADED" : "FAILED", recordLines,
                lineBytes, kBaud);
    std::printf("wall %.3f s, cpu %.3f s, line limit %.3f s: %.1f%% of the limit\n", wall, cpu, limit,
                wall > 0 ? 100.0 * limit / wall : 0.0);
    for (const auto& m : bridge.Messages()) std::printf("message: %s\n", m.text.c_str());
    return ok ? 0 : 1;
}
