// How much the real workstation adds to the time the line needs.
//
// The main window, a window set of 1, 5 or 20 monitoring windows and the
// link window run offscreen against the simulator paced at 9600 and 115200
// baud, with the link window's "Acumula" clear and ticked. The simulator
// counts every byte that crosses the line in both directions and notes when
// each reply's last byte went out; from there to the arrival of the next
// telegram the line waits for the workstation (receive event, reply check,
// window and trace, next telegram). The sum of those waits against the line
// time of the counted bytes (10 bits each) is what the workstation adds.
// The raw utilisation (line time against wall time) is printed as well: it
// also holds the simulator's own lateness in pacing characters on a
// pseudo-terminal, which a bare loop through the serial port (first rows)
// shows alone.
//
// The machine's load shows as scattered long waits (a thread that was
// ready but had no processor): "added %" takes every wait as it came,
// "typical %" takes each wait as the run's median one, and "workstation %"
// takes away from that median what the bare loop waits too (the kernel's
// wake-ups on both ends of the pseudo-terminal), leaving the workstation's
// own time from a reply's end to its next telegram.
//
// "CPU %" is the processor time the workstation used while it polled
// (the process's, less the simulator's thread), against the line time of
// the same stretch: what the polling costs the machine, which on a loaded
// one turns into waits of its own.
//
// Each run checks what it timed: every window shows the registers the
// simulator holds, and the link window's trace shows the dialogue.
// Goals: "workstation %" less than 1 % at 9600 baud and less than 5 % at
// 115200; "CPU %" less than 2 % at 9600 baud and less than 10 % at 115200.
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "protocol/telegram_checksum.h"
#include "testing/simulator/reply_reader.h"
#include "tests/support/event_loop_wait.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_settings.h"
#include "workstation/core/screen_refresh.h"
#include "workstation/core/widgets/frm_comm.h"
#include "workstation/monitor/widgets/frm_dades.h"
#include "workstation/monitor/widgets/window_set_loader.h"
#include "workstation/shell/widgets/mdi_tavo_visual.h"
#include "workstation/shell/widgets/workstation_startup.h"

using namespace tavo;
using Clock = std::chrono::steady_clock;

namespace {

struct Arrival {
    Clock::time_point at;
    std::uint64_t bytes;  // both directions, up to this telegram
    Clock::time_point replyEndBefore;
};

struct Figures {
    bool ok = false;
    std::string failure;
    std::size_t telegrams = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;      // from the first to the last measured telegram
    double lineSeconds = 0;  // what those bytes need on the line
    double cpuSeconds = 0;   // the workstation's, over the polling stretch
    double cpuWallSeconds = 0;  // that stretch's wall time
    double waitSeconds = 0;  // from each reply's end to the next telegram
    double medianWaitUs = 0;
    double Added() const { return lineSeconds > 0 ? 100.0 * waitSeconds / lineSeconds : 0; }
    // The same with every wait taken as the median one: what the workstation
    // adds when the machine does not hold it up elsewhere.
    double Typical() const {
        return lineSeconds > 0 ? 100.0 * medianWaitUs * 1e-6 * static_cast<double>(waits) / lineSeconds : 0;
    }
    std::size_t waits = 0;
    // The same beyond the bare loop's median wait at that speed.
    double Own(double bareMedianUs) const {
        return lineSeconds > 0 ? 100.0 * (medianWaitUs - bareMedianUs) * 1e-6 * static_cast<double>(waits) / lineSeconds
                               : 0;
    }
    double Utilisation() const { return seconds > 0 ? 100.0 * lineSeconds / seconds : 0; }
    // Processor time against the line time of the stretch it was measured
    // over (the line's share of that stretch's wall time).
    double Cpu() const {
        const double line = cpuWallSeconds * (seconds > 0 ? lineSeconds / seconds : 0);
        return line > 0 ? 100.0 * cpuSeconds / line : 0;
    }
};

// The figures of a stretch of arrivals, first to last.
void Measure(const std::vector<Arrival>& got, std::uint32_t baud, Figures& f) {
    f.telegrams = got.size() - 1;
    f.bytes = got.back().bytes - got.front().bytes;
    f.seconds = std::chrono::duration<double>(got.back().at - got.front().at).count();
    f.lineSeconds = static_cast<double>(f.bytes) * 10.0 / baud;
    std::vector<double> waits;
    for (std::size_t i = 1; i < got.size(); ++i) {
        if (got[i].replyEndBefore <= got[i - 1].at) continue;  // no reply between them
        waits.push_back(std::chrono::duration<double>(got[i].at - got[i].replyEndBefore).count());
        f.waitSeconds += waits.back();
    }
    f.waits = waits.size();
    if (!waits.empty()) {
        std::nth_element(waits.begin(), waits.begin() + static_cast<std::ptrdiff_t>(waits.size() / 2), waits.end());
        f.medianWaitUs = waits[waits.size() / 2] * 1e6;
    }
}

// Window i reads 8 integers: the even ones of peripheral 01 from 0 up, the
// odd ones of peripheral 02 from 100 up.
struct WindowBlock {
    int peripheral;
    const char* model;
    int first;
};

WindowBlock Block(int i) {
    if (i % 2 == 0) return {1, "36", 8 * (i / 2)};
    return {2, "72", 100 + 8 * (i / 2)};
}

std::uint32_t ValueOf(int reg) { return static_cast<std::uint32_t>(reg * 37 % 1000); }

std::string WindowSet(int windows) {
    std::string set = "[Bench]\r\n";
    for (int i = 0; i < windows; ++i) {
        const WindowBlock b = Block(i);
        char line[160];
        std::snprintf(line, sizeof line, "%s|P%02d|T%d|L%d|H2400|W2400|REG_INTEGERS-%d-%d|S|B%02d|PRG-/|E2P-N|/|N\r\n",
                      b.model, b.peripheral, 2400 * (i / 8), 2400 * (i % 8), b.first, b.first + 7, i);
        set += line;
    }
    return set + "\r\n";
}

// What a window must show: "register>value" for its 8 registers.
std::string CheckWindows(shell::MDITAVOvisual& main, int windows) {
    const auto shown = main.MonitoringWindows();
    if (static_cast<int>(shown.size()) != windows) return "windows open: " + std::to_string(shown.size());
    for (int i = 0; i < windows; ++i) {
        const WindowBlock b = Block(i);
        const std::vector<std::string> lines = testing_support::ListLines(shown[static_cast<std::size_t>(i)]);
        if (lines.size() != 8) return "window " + std::to_string(i) + " shows " + std::to_string(lines.size()) + " lines";
        for (int k = 0; k < 8; ++k) {
            const std::string expected = std::to_string(b.first + k) + ">" + std::to_string(ValueOf(b.first + k));
            if (lines[static_cast<std::size_t>(k)] != expected)
                return "window " + std::to_string(i) + " line " + std::to_string(k) + ": " + lines[static_cast<std::size_t>(k)];
        }
    }
    return {};
}

Figures Run(std::uint32_t baud, int windows, bool accumulate) {
    Figures f;
    testing_support::WorkstationEnvironment env;
    if (!env.Started()) {
        f.failure = "simulator did not start";
        return f;
    }
    env.Write("TvisualDef.INI", WindowSet(windows));
    // The workstation's port at the speed the simulator paces, 10 bits a
    // character as it counts them.
    if (!platform::SettingsStore("Tvisual30").SetString(core::kLinkSection, "Settings", std::to_string(baud) + ",n,8,1")) {
        f.failure = "the link settings could not be stored";
        return f;
    }
    for (int p : {1, 2}) {
        env.Sim().WithController(p, [p](simulator::Controller& c) {
            for (int r = 0; r < 256; ++r) c.Set("REG_INTEGERS", (p == 1 ? 0 : 100) + r, ValueOf((p == 1 ? 0 : 100) + r));
        });
    }
    env.Sim().SetPacing(baud);
    std::mutex mutex;
    std::vector<Arrival> arrivals;
    bool measuring = false;
    env.Sim().SetLogSink([&](const simulator::LogEntry& e) {
        std::lock_guard<std::mutex> lock(mutex);
        if (measuring && e.verdict == "answered") arrivals.push_back({e.at, e.bytesIn + e.bytesOut, e.replyEndBefore});
    });

    shell::WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Bench", ""); });
    if (!core::RunStartup(startup)) {
        f.failure = "start-up failed";
        return f;
    }
    shell::MDITAVOvisual& main = *startup.MainWindow();
    main.resize(1280, 800);
    startup.LinkWindow()->ChkAcumula->setChecked(accumulate);

    // Settle: every window has had its first reply.
    const double cycleGuess = windows * 60.0 * 10.0 / baud;
    testing_support::RunEventsFor(static_cast<int>(500 + 2000 * cycleGuess));
    const double measureFor = baud <= 9600 ? 4.0 : 2.0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        measuring = true;
    }
    auto workstationCpu = [&env] {
        return bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - env.Sim().ThreadCpuSeconds();
    };
    const double cpu0 = workstationCpu();
    const auto wall0 = Clock::now();
    testing_support::RunEventsFor(static_cast<int>(1000 * std::max(measureFor, 3 * cycleGuess)));
    const double cpu = workstationCpu() - cpu0;
    const double cpuWall = std::chrono::duration<double>(Clock::now() - wall0).count();
    {
        std::lock_guard<std::mutex> lock(mutex);
        measuring = false;
    }
    // Let the windows and the link window catch up before looking at them.
    testing_support::RunEventsFor(2 * std::max(core::kScreenRefreshMs, core::kLinkWindowRefreshMs));
    std::vector<Arrival> got;
    {
        std::lock_guard<std::mutex> lock(mutex);
        got = arrivals;
    }
    if (got.size() < 10) {
        f.failure = "only " + std::to_string(got.size()) + " telegrams answered";
        return f;
    }
    Measure(got, baud, f);
    f.cpuSeconds = cpu;
    f.cpuWallSeconds = cpuWall;
    f.failure = CheckWindows(main, windows);
    // Without "Acumula" the trace starts again with every cycle: give it one.
    const QListWidget* trace = startup.LinkWindow()->LXivato;
    if (f.failure.empty() &&
        !testing_support::WaitUntil([&] { return !trace->findItems(" > /", Qt::MatchContains).isEmpty(); }, 2000))
        f.failure = "the link window's trace does not show the dialogue";
    f.ok = f.failure.empty();
    env.Sim().SetLogSink(nullptr);
    return f;
}

// The rig's own floor: the same read sent by a bare loop through the serial
// port, no window and no engine. What it adds is the pseudo-terminal's and
// the simulator's wake-ups, which the workstation cannot avoid either.
Figures BareLine(std::uint32_t baud) {
    Figures f;
    testing_support::WorkstationEnvironment env;
    env.Sim().SetPacing(baud);
    std::mutex mutex;
    std::vector<Arrival> arrivals;
    env.Sim().SetLogSink([&](const simulator::LogEntry& e) {
        std::lock_guard<std::mutex> lock(mutex);
        arrivals.push_back({e.at, e.bytesIn + e.bytesOut, e.replyEndBefore});
    });
    platform::SerialPort port;
    if (!env.Started() || !port.Open(env.Sim().SlavePath(), {baud, 'N', 8, 1, 0})) {
        f.failure = "no line";
        return f;
    }
    const std::string request = protocol::AddChecksum("/0117000008");
    const auto until = Clock::now() + std::chrono::milliseconds(baud <= 9600 ? 4000 : 2000);
    std::string reply;
    while (Clock::now() < until) {
        if (!simulator::Transact(port, request, reply, ';', std::chrono::milliseconds(1000)) || reply.size() != 46) {
            f.failure = "bad reply " + reply;
            return f;
        }
    }
    env.Sim().SetLogSink(nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    Measure(arrivals, baud, f);
    f.ok = true;
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
        return platform::MsgAnswer::Ok;
    });
    struct Goal {
        std::uint32_t baud;
        double addedPercent;
        double cpuPercent;
    };
    const Goal goals[] = {{9600, 1.0, 2.0}, {115200, 5.0, 10.0}};
    if (argc == 3 && std::string(argv[1]) == "bare") {
        const Figures f = BareLine(static_cast<std::uint32_t>(std::atoi(argv[2])));
        std::printf("bare: %zu telegrams, %.3f s, line %.3f s, added %.3f %%, median wait %.0f us: %s\n", f.telegrams,
                    f.seconds, f.lineSeconds, f.Added(), f.medianWaitUs, f.ok ? "checked" : f.failure.c_str());
        return 0;
    }
    // One run alone, for a profiler: BAUD WINDOWS ACUMULA(0/1).
    if (argc == 4) {
        const Figures f = Run(static_cast<std::uint32_t>(std::atoi(argv[1])), std::atoi(argv[2]), std::atoi(argv[3]) != 0);
        std::printf("%zu telegrams, %.3f s, line %.3f s, use %.2f %%, added %.3f %%, median wait %.0f us, CPU %.3f s "
                    "(%.2f %% of the line time): %s\n",
                    f.telegrams, f.seconds, f.lineSeconds, f.Utilisation(), f.Added(), f.medianWaitUs, f.cpuSeconds,
                    f.Cpu(), f.ok ? "checked" : f.failure.c_str());
        return f.ok ? 0 : 1;
    }
    bool allOk = true, allWithin = true;
    double worstAdded[2] = {0, 0}, worstCpu[2] = {0, 0};
    const double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = Clock::now();
    std::printf("%-6s %7s %7s %9s %8s %8s %8s %7s %9s %8s %9s %13s %7s %7s  %s\n", "baud", "windows", "Acumula",
                "telegrams", "bytes", "wall s", "line s", "use %", "median us", "added %", "typical %", "workstation %",
                "CPU s", "CPU %", "check");
    auto row = [](const char* who, std::uint32_t baud, const char* windows, const char* acc, const Figures& f,
                  double bareMedianUs) {
        std::printf("%-6u %7s %7s %9zu %8llu %8.3f %8.3f %7.2f %9.0f %8.3f %9.3f %13.3f %7.3f %7.2f  %s%s\n", baud,
                    windows, acc, f.telegrams, static_cast<unsigned long long>(f.bytes), f.seconds, f.lineSeconds,
                    f.Utilisation(), f.medianWaitUs, f.Added(), f.Typical(), f.Own(bareMedianUs), f.cpuSeconds,
                    f.Cpu(), who, f.ok ? "" : (": " + f.failure).c_str());
        std::fflush(stdout);
    };
    double bareMedianUs[2] = {0, 0};
    for (std::size_t g = 0; g < std::size(goals); ++g) {
        const Figures bare = BareLine(goals[g].baud);
        allOk = allOk && bare.ok;
        bareMedianUs[g] = bare.medianWaitUs;
        row("bare serial loop, no workstation", goals[g].baud, "-", "-", bare, bare.medianWaitUs);
    }
    for (std::size_t g = 0; g < std::size(goals); ++g) {
        for (int windows : {1, 5, 20}) {
            for (bool accumulate : {false, true}) {
                const Figures f = Run(goals[g].baud, windows, accumulate);
                row(f.ok ? "windows and trace as the simulator holds" : "FAILED", goals[g].baud,
                    std::to_string(windows).c_str(), accumulate ? "yes" : "no", f, bareMedianUs[g]);
                allOk = allOk && f.ok;
                worstAdded[g] = std::max(worstAdded[g], f.Own(bareMedianUs[g]));
                worstCpu[g] = std::max(worstCpu[g], f.Cpu());
                if (f.Own(bareMedianUs[g]) >= goals[g].addedPercent || f.Cpu() >= goals[g].cpuPercent)
                    allWithin = false;
            }
        }
    }
    std::printf("\nwall %.1f s, CPU %.1f s for the whole benchmark\n",
                std::chrono::duration<double>(Clock::now() - wallStart).count(),
                bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart);
    std::printf("%s: the workstation adds at most %.3f %% to the line time at 9600 baud (goal < 1 %%) and %.3f %% "
                "at 115200 baud (goal < 5 %%); its processor time is at most %.2f %% of the line time at 9600 baud "
                "(goal < 2 %%) and %.2f %% at 115200 baud (goal < 10 %%)%s\n",
                allOk ? "ALL RUNS CHECKED" : "A RUN FAILED ITS CHECK", worstAdded[0], worstAdded[1], worstCpu[0],
                worstCpu[1], allWithin ? "; all goals met" : "; A GOAL WAS MISSED");
    return allOk ? 0 : 1;
}
