// What the workstation costs while it waits for a tool.
//
// The real workstation runs offscreen against the simulator (window set
// "TAVO36") and starts the stand-in tool of tests/workstation/fake_tool.cpp
// from its tool folder, once as the compiler (the port stays open and
// polling goes on) and once as the loader (the port is released and the
// workstation has nothing else to do). The tool takes half a second, then
// stores its result. Printed per case: the runs, the wall time of the
// waits, the processor time the workstation spent in them and that time as
// a share of one core, beside the same time of polling alone (the simulator
// answers as fast as the pseudo-terminal goes, so polling alone is busy). A
// wait that spun would show close to 100 % in the loader's row.
//
// Each run checks what it timed: every wait ended on the result the tool
// stored for that run, and afterwards nothing is awaited and the port is
// as it was.
#include <QApplication>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "benchmarks/cpu_seconds.h"
#include "platform/message_box.h"
#include "platform/shared_state_library.h"
#include "tests/shared_state/isolated_state.h"
#include "tests/support/event_loop_wait.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/serial_control.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/tool_launch.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

using namespace tavo;
using Clock = std::chrono::steady_clock;

namespace {

int CountLines(const std::string& path, const std::string& part) {
    std::ifstream in(path);
    int n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos ? 1 : 0;
    return n;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing_support::WorkstationEnvironment env;
    shared_state::testing::IsolatedState state;
    state.Apply();
    QApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
        return platform::FirstButtonAnswer(r.buttons);
    });
    if (!env.Started()) {
        std::fprintf(stderr, "FAILED: no simulator\n");
        return 1;
    }
    std::string ini = env.Bytes("Tvisual30.INI");
    for (const char* section : {"[NOMTCOMP]\r\n", "[NOMTSEND]\r\n"}) {
        const std::size_t at = ini.find(section) + std::string(section).size();
        ini.replace(at, ini.find("\r\n", at) - at, std::string("FAKE_") + (section[5] == 'C' ? "TCOMP" : "TSEND"));
    }
    env.Write("Tvisual30.INI", ini);
    const std::string log = env.SystemFile("fake.log");
    setenv("TAVO_FAKE_LOG", log.c_str(), 1);
    setenv("TAVO_FAKE_TCOMP", "slow-ok", 1);
    setenv("TAVO_FAKE_TSEND", "slow-ok", 1);

    shell::WorkstationStartup startup(
        [](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "TAVO36", ""); });
    if (!core::RunStartup(startup)) {
        std::fprintf(stderr, "FAILED: the workstation did not start\n");
        return 1;
    }
    platform::SharedStateLibrary observer;
    observer.Load();
    constexpr int kRuns = 4;
    bool ok = true;
    std::printf("%-22s %5s %9s %9s %8s\n", "tool", "runs", "wall s", "cpu s", "cpu %");
    {
        // The same time without a tool: what polling the unpaced simulator
        // costs by itself, which the compiler's row includes.
        const auto wall0 = Clock::now();
        const double cpu0 = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        testing_support::RunEventsFor(kRuns * 500);
        const double cpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        std::printf("%-22s %5s %9.3f %9.3f %7.1f%%\n", "none (polling alone)", "-", wall, cpu, 100.0 * cpu / wall);
    }
    struct Case {
        const char* name;
        const char* item;
        const char* fake;
    } cases[] = {{"compiler (polling on)", "M_TCOMP", "FAKE_TCOMP stored=1"},
                 {"loader (port released)", "M_TSEND", "FAKE_TSEND stored=1"}};
    for (const Case& c : cases) {
        const int before = CountLines(log, c.fake);
        const auto wall0 = Clock::now();
        const double cpu0 = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
        for (int i = 0; i < kRuns; ++i) startup.MainWindow()->Trigger(c.item);
        const double cpu = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpu0;
        const double wall = std::chrono::duration<double>(Clock::now() - wall0).count();
        // Every wait ended on its own run's result, none on an earlier one.
        const bool checked = CountLines(log, c.fake) - before == kRuns && wall >= kRuns * 0.5 &&
                             !startup.Flags().ToolRunning && observer.GetTavoVisual() == 0 &&
                             startup.Engine()->Comm().PortOpen();
        ok = ok && checked;
        std::printf("%-22s %5d %9.3f %9.3f %7.1f%% %s\n", c.name, kRuns, wall, cpu, 100.0 * cpu / wall,
                    checked ? "" : "(FAILED CHECK)");
    }
    std::printf("%s\n", ok ? "OK: every wait ended on its run's result" : "FAILED");
    return ok ? 0 : 1;
}
