// Round trips per second of a one-register read ("/05170010012D;") through
// the real serial port and the simulator on a pseudo-terminal, and the CPU
// time each costs the whole process (the simulator's thread included).
// The paced runs show the line time at a given speed instead.
#include <benchmark/benchmark.h>

#include "benchmarks/cpu_seconds.h"
#include "platform/serial_port.h"
#include "testing/simulator/reply_reader.h"
#include "testing/simulator/simulator.h"

namespace {

using tavo::simulator::Simulator;

const std::string kRequest = "/05170010012D;";

void OneRegisterRead(benchmark::State& state, std::uint32_t paceBaud) {
    Simulator sim;
    sim.AddController({5, "36", "12", "0103", "DEMO", {}});
    sim.SetPacing(paceBaud);
    if (!sim.Start()) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    tavo::platform::SerialPort port;
    tavo::platform::SerialSettings settings;
    settings.baud = paceBaud == 0 ? 115200 : paceBaud;
    if (!port.Open(sim.SlavePath(), settings)) {
        state.SkipWithError("cannot open the simulator's port");
        return;
    }
    std::string reply;
    const double cpuStart = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    for (auto _ : state) {
        if (!tavo::simulator::Transact(port, kRequest, reply) || reply.size() != 18) {
            state.SkipWithError("no reply");
            break;
        }
    }
    const double cpu = tavo::bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart;
    const double n = static_cast<double>(state.iterations());
    state.counters["round_trips"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["process_cpu_us_per_round_trip"] = n > 0 ? cpu / n * 1e6 : 0.0;
}

void BM_OneRegisterReadUnpaced(benchmark::State& state) { OneRegisterRead(state, 0); }
void BM_OneRegisterReadPaced(benchmark::State& state) {
    OneRegisterRead(state, static_cast<std::uint32_t>(state.range(0)));
}

BENCHMARK(BM_OneRegisterReadUnpaced)->UseRealTime()->Unit(benchmark::kMicrosecond);
// 14 request and 18 reply characters of 10 bits: 33 ms at 9600 baud, 2.8 ms at 115200.
BENCHMARK(BM_OneRegisterReadPaced)->Arg(9600)->Arg(115200)->UseRealTime()->Iterations(30)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
