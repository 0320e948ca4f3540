// A whole load by telegrams through the simulated modem into a running
// controller, the controller's replies paced at 9600 baud with 10 bits a
// character, as a modem line runs. Every telegram waits for its answer, so
// the line limit is the time the telegrams and their answers take on the
// line; the figure is how close the loader comes to it, with the stop, the
// erase, the CRC over the 64 KB image and the flash command included (the
// controller's own stop and flash times and the loader's wait for the flash
// are set to nothing).
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "benchmarks/loader/bench_load.h"
#include "platform/serial_port.h"
#include "testing/simulator/reply_reader.h"
#include "testing/simulator/simulator.h"

namespace {

using namespace tavo;
using namespace std::chrono_literals;

constexpr std::uint32_t kBaud = 9600;
constexpr int kBitsPerChar = 10;
constexpr int kRecords = 300;
constexpr int kDataBytes = 16;
constexpr int kPeripheral = 8;
// The reply to the last request, the final "1F": "/08" + 10 characters + checksum + ";".
constexpr std::size_t kLastReplyBytes = 16;

bool Dial(const std::string& path) {
    platform::SerialPort port;
    if (!port.Open(path, {})) return false;
    std::string reply;
    port.Write("ATDT5551234\r");
    const auto deadline = std::chrono::steady_clock::now() + 3s;
    while (reply.find("CONNECT") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        if (!simulator::ReadUntil(port, reply, '\n', 50ms)) return false;
    }
    return reply.find("CONNECT") != std::string::npos;
}

}  // namespace

int main() {
    const std::filesystem::path folder = bench::BenchFolder("tavo_remote_bench");
    // Peripheral 08 at 9600 baud on COM3, through a modem whose call is up.
    const bench::BenchProgram program =
        bench::WriteBenchProgram(folder, kRecords, kDataBytes, "08 03 00 01 00 2\r\nATDT%%5551234\r\n%");
    std::vector<std::uint8_t> expected(65536, 0);
    for (const auto& [address, value] : program.bytes) expected[address] = value;

    simulator::Simulator sim;
    simulator::ModemConfig modem;
    modem.guardTime = 50ms;
    sim.SetModem(modem);
    sim.AddController({.peripheral = kPeripheral, .model = "36", .version = "25"});
    sim.WithController(kPeripheral, [](simulator::Controller& c) { c.Remote().stoppingPolls = 0; });
    if (!sim.Start() || !Dial(sim.SlavePath())) {
        std::printf("FAILED: the simulator did not start or the call did not connect\n");
        return 1;
    }
    sim.SetPacing(kBaud, kBitsPerChar);
    sim.ClearLog();
    ::setenv("TAVO_COM3", sim.SlavePath().c_str(), 1);

    // A TAVO36, which may be loaded by modem from firmware 20 on.
    std::vector<loader::TargetEntry> table(1);
    table[0].Version = 36;
    table[0].VMin = 10;
    table[0].VMax = 29;
    table[0].VModem = 20;
    loader::LoaderOptions options;
    options.programPath = program.path;
    options.flashWait = 0ms;
    options.statePollDelay = 0ms;
    const bench::LoadFigures figures = bench::RunWorker(folder, table, options);

    // Bytes that crossed the line, as the controller logged them: every
    // request, and every reply sent between the first request and the last.
    std::size_t requestBytes = 0, telegrams = 0, recordTelegrams = 0;
    const std::vector<simulator::LogEntry> log = sim.Log();
    for (const auto& entry : log) {
        if (entry.telegram.empty() || entry.telegram[0] != '/') continue;
        requestBytes += entry.telegram.size();
        ++telegrams;
        recordTelegrams += entry.telegram.compare(3, 2, "A2") == 0;
    }
    const std::size_t replyBytes =
        log.empty() ? 0 : static_cast<std::size_t>(log.back().bytesOut - log.front().bytesOut) + kLastReplyBytes;
    std::vector<std::uint8_t> flash;
    sim.WithController(kPeripheral, [&](simulator::Controller& c) { flash = c.Remote().Flash(); });
    sim.Stop();
    std::filesystem::remove_all(folder);

    const bool ok = figures.succeeded && flash == expected && recordTelegrams == static_cast<std::size_t>(kRecords);
    bench::PrintFigures(ok, std::to_string(recordTelegrams) + " record telegrams of " + std::to_string(telegrams),
                        requestBytes + replyBytes, kBaud, kBitsPerChar, figures);
    return ok ? 0 : 1;
}
