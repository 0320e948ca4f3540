// The RTS turn-round waits one character time after the transmitter empties;
// a converter that switches late garbles the first byte of the reply. These
// figures show how far past the asked time the wait actually ends, and what
// judging a long reply costs after every read.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "tools/common/control_rs.h"
#include "tools/common/modem_framer.h"
#include "tools/common/slash_framer.h"

namespace {

using tavo::tools::ControlRS;

void BM_LinkDelayUs(benchmark::State& state) {
    ControlRS link;
    link.LinkTimerInit();
    const auto wanted = static_cast<std::uint32_t>(state.range(0));
    double overshootUs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        link.LinkDelayUs(wanted);
        const auto took = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start);
        overshootUs += took.count() - wanted;
    }
    state.counters["overshoot_us"] = benchmark::Counter(overshootUs, benchmark::Counter::kAvgIterations);
}
// One character at 115200, 38400 and 9600 baud, and at 300 baud (sleeps first).
BENCHMARK(BM_LinkDelayUs)->Arg(104)->Arg(312)->Arg(1250)->Arg(40000)->UseRealTime();

void BM_SlashIsCompleteLongReply(benchmark::State& state) {
    tavo::tools::SlashFramer framer;
    framer.Peripheral = 5;
    std::string reply = "A2" + std::string(static_cast<std::size_t>(state.range(0)), '0');
    framer.Encode(reply);
    for (auto _ : state) benchmark::DoNotOptimize(framer.IsComplete(reply));
}
BENCHMARK(BM_SlashIsCompleteLongReply)->Arg(500)->Arg(4000);

void BM_ModemIsCompleteWithEcho(benchmark::State& state) {
    tavo::tools::ModemFramer framer;
    const std::string reply = "AT+CPIN?\r\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n";
    for (auto _ : state) benchmark::DoNotOptimize(framer.IsComplete(reply));
}
BENCHMARK(BM_ModemIsCompleteWithEcho);

}  // namespace

BENCHMARK_MAIN();
