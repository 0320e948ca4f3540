// A whole boot-loader transfer against the simulated controller, its
// replies paced at 38400 baud with 10 bits a character (7 data bits, even
// parity, one start and one stop bit), as the boot loader's line runs.
// Every record waits for its answer, so the line limit is the time the
// records and their answers take on the line; the figure is how close the
// loader comes to it. The first-record wait of the protocol is left out.
#include <stdlib.h>

#include <map>

#include "benchmarks/loader/bench_load.h"
#include "testing/simulator/simulator.h"

namespace {

using namespace tavo;

constexpr std::uint32_t kBaud = 38400;
constexpr int kBitsPerChar = 10;
constexpr int kRecords = 600;
constexpr int kDataBytes = 16;
// Each answer: a 12-character S0 record and CR LF.
constexpr std::size_t kAnswerBytes = 14;

}  // namespace

int main() {
    const std::filesystem::path folder = bench::BenchFolder("tavo_transfer_bench");
    const bench::BenchProgram program = bench::WriteBenchProgram(folder, kRecords, kDataBytes, "05 06 01 00 00 2\r\n");

    simulator::Simulator sim;
    sim.AddController({.peripheral = 5});
    sim.SetPacing(kBaud, kBitsPerChar);
    if (!sim.Start()) {
        std::printf("FAILED: the simulator did not start\n");
        return 1;
    }
    ::setenv("TAVO_COM3", sim.SlavePath().c_str(), 1);

    loader::LoaderOptions options;
    options.programPath = program.path;
    options.firstRecordDelay = std::chrono::milliseconds(0);
    const bench::LoadFigures figures = bench::RunWorker(folder, std::vector<loader::TargetEntry>(1), options);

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

    const bool ok = figures.succeeded && memory == program.bytes && recordLines == program.lines;
    bench::PrintFigures(ok, std::to_string(recordLines) + " records", requestBytes + recordLines * kAnswerBytes, kBaud,
                        kBitsPerChar, figures);
    return ok ? 0 : 1;
}
