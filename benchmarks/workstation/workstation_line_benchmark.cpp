// How promptly the real workstation answers a reply with its next telegram,
// and what polling costs it.
//
// The main window, a window set of 1, 5 or 20 monitoring windows and the
// link window run offscreen against the simulator paced at 9600 and 115200
// baud, with the link window's "Acumula" clear and ticked, and with the
// controllers' replies on time, late by a fixed 2 ms and late by 0-3 ms
// drawn anew for each reply (a real controller's turnaround varies). The
// simulator counts every byte that crosses the line in both directions and
// notes when each reply's last byte went out and when the next telegram's
// first byte came in: in between the line waits for the workstation
// (receive event, reply check, window and trace, next telegram) and for the
// simulator's own wake-up.
//
// For each case: the median and 99th percentile of the waits from a reply's
// last byte handed to the port to the workstation's write of the next
// telegram (taken when its link engine traces the telegram written, a few
// microseconds after the write: the simulator's wake-up is not in them),
// the line's idle time after replies against the line time of the counted
// bytes (10 bits each) as "added %", the processor time the workstation
// used while it polled (the process's, less the simulator's thread) against
// the line time of the same stretch as "CPU %", and how often the
// workstation's thread went to sleep for each telegram ("sleeps": every
// wake-up ends in one, also those the kernel takes alone for a byte that
// does not yet make the port readable). The per-case rows show the waits up
// to the simulator's read of the telegram as well. A bare loop through the
// serial port (first rows), timed to its own writes, shows what the
// pseudo-terminal's wake-ups add, which no client avoids.
//
// Each run checks what it timed: every window shows the registers the
// simulator holds, and the link window's trace shows the dialogue.
// Goals: waits of at most 0.3 ms as a median and 1 ms at the 99th
// percentile; "CPU %" under 2 % at 9600 baud and under 10 % at 115200.
//
// Every case runs twice: with the threads free to run on any processor, and
// with the workstation and the simulator kept to one. On a virtual machine a
// thread woken on a processor that was idle (the simulator's byte, the
// hold's timer) can wait a millisecond or two for the host to run it again,
// now and then: the free run's 99th percentiles show that, the bare loop's
// too. On one processor the wake-up does not wait for the host, and the
// waits are the workstation's own; the goals are judged on that run.
//
// Usage: workstation_line_benchmark            every case, then a summary table
//        workstation_line_benchmark [--one-cpu] BAUD WINDOWS ACUMULA(0/1) [DELAY]
//                                              one case (DELAY: 0, 2 or 0-3 ms)
//        workstation_line_benchmark [--one-cpu] bare BAUD [DELAY]
#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "platform/message_box.h"
#include "platform/serial_port.h"
#include "platform/settings_store.h"
#include "protocol/telegram_checksum.h"
#include "testing/simulator/line_recorder.h"
#include "testing/simulator/reply_reader.h"
#include "tests/support/event_loop_wait.h"
#include "tests/workstation/workstation_environment.h"
#include "workstation/core/link_engine.h"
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

// Each case runs this long once the windows have their first values.
constexpr double kMeasureSeconds = 10;

// How late the controllers answer.
struct Lateness {
    int minMs = 0;
    int maxMs = 0;
    std::string Name() const {
        if (maxMs == 0) return "on time";
        if (minMs == maxMs) return std::to_string(minMs) + " ms";
        return std::to_string(minMs) + "-" + std::to_string(maxMs) + " ms";
    }
    void ApplyTo(simulator::Simulator& sim) const {
        simulator::Faults late;
        late.delay = std::chrono::milliseconds(minMs);
        late.delayMax = std::chrono::milliseconds(maxMs);
        for (int p : {1, 2}) sim.SetFaults(p, late);
    }
};

const Lateness kLateness[] = {{0, 0}, {2, 2}, {0, 3}};

bool ParseLateness(const std::string& text, Lateness& out) {
    const std::size_t dash = text.find('-');
    out.minMs = std::atoi(text.c_str());
    out.maxMs = dash == std::string::npos ? out.minMs : std::atoi(text.c_str() + dash + 1);
    return out.minMs >= 0 && out.maxMs >= out.minMs;
}

struct Figures {
    bool ok = false;
    std::string failure;
    std::size_t telegrams = 0;
    std::uint64_t bytes = 0;
    double seconds = 0;         // from the first to the last measured telegram
    double lineSeconds = 0;     // what those bytes need on the line
    double cpuSeconds = 0;      // the workstation's, over the polling stretch
    double cpuWallSeconds = 0;  // that stretch's wall time
    double waitSeconds = 0;     // the line's: from each reply's end to the next telegram read
    double medianWaitUs = 0;    // to the workstation's write of the next telegram
    double p99WaitUs = 0;
    double medianReadUs = 0;    // to the simulator's read of it
    double p99ReadUs = 0;
    long sleeps = 0;  // times the workstation's thread went to sleep while it polled
    double SleepsPerTelegram() const {
        return telegrams > 0 ? static_cast<double>(sleeps) / static_cast<double>(telegrams) : 0;
    }
    double Added() const { return lineSeconds > 0 ? 100.0 * waitSeconds / lineSeconds : 0; }
    // Processor time against the line time of the stretch it was measured
    // over (the line's share of that stretch's wall time).
    double Cpu() const {
        const double line = cpuWallSeconds * (seconds > 0 ? lineSeconds / seconds : 0);
        return line > 0 ? 100.0 * cpuSeconds / line : 0;
    }
};

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    const auto at = static_cast<std::ptrdiff_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + at, v.end());
    return v[static_cast<std::size_t>(at)];
}

// The client's writes of telegrams, as it notes them just after each.
using Writes = std::vector<Clock::time_point>;

// From each reply's last byte to the client's write of the telegram the
// simulator read next, in seconds; false when the writes do not pair with
// the telegrams read. Every write is answered, in order, so the telegrams
// and the writes pair one to one, once the first pair is known: the write
// that most often is the first noted after a reply's end. (A write is
// noted a little after it returned, at times after the simulator read it,
// and the simulator notes a reply's end a little after writing it: neither
// time alone tells the pairs.)
bool ReplyToWriteWaits(const std::vector<simulator::LineExchange>& got, const Writes& writes,
                       std::vector<double>& waits) {
    std::map<std::ptrdiff_t, std::size_t> votes;
    for (std::size_t i = 1; i < got.size(); ++i) {
        const auto w = std::lower_bound(writes.begin(), writes.end(), got[i].replyEndBefore);
        ++votes[(w - writes.begin()) - static_cast<std::ptrdiff_t>(i)];
    }
    if (votes.empty()) return false;
    const std::ptrdiff_t offset =
        std::max_element(votes.begin(), votes.end(), [](const auto& x, const auto& y) { return x.second < y.second; })
            ->first;
    for (std::size_t i = 1; i < got.size(); ++i) {
        const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(i) + offset;
        if (at < 0 || at >= static_cast<std::ptrdiff_t>(writes.size())) continue;  // written before or after the record
        const Clock::time_point w = writes[static_cast<std::size_t>(at)];
        // The telegram goes out after the one before it was read and is
        // read after it went out.
        if (w <= got[i - 1].firstByte || (i + 1 < got.size() && w >= got[i + 1].firstByte)) return false;
        if (got[i].replyEndBefore <= got[i - 1].firstByte) continue;  // no reply between them
        waits.push_back(std::max(0.0, std::chrono::duration<double>(w - got[i].replyEndBefore).count()));
    }
    return true;
}

// The figures of a stretch of telegrams, first to last; false when too few
// of the waits could be paired with a write.
bool Measure(const std::vector<simulator::LineExchange>& got, const Writes& writes, std::uint32_t baud, Figures& f) {
    f.telegrams = got.size() - 1;
    f.bytes = got.back().bytes - got.front().bytes;
    f.seconds = std::chrono::duration<double>(got.back().firstByte - got.front().firstByte).count();
    f.lineSeconds = static_cast<double>(f.bytes) * 10.0 / baud;
    const std::vector<double> reads = simulator::ReplyToRequestWaits(got);
    for (double w : reads) f.waitSeconds += w;
    f.medianReadUs = Percentile(reads, 0.5) * 1e6;
    f.p99ReadUs = Percentile(reads, 0.99) * 1e6;
    std::vector<double> waits;
    if (!ReplyToWriteWaits(got, writes, waits) || waits.size() + 2 < reads.size()) {
        f.failure = "the telegrams read do not pair with the writes";
        return false;
    }
    f.medianWaitUs = Percentile(waits, 0.5) * 1e6;
    f.p99WaitUs = Percentile(waits, 0.99) * 1e6;
    return true;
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

// The times the calling thread went to sleep waiting for something.
long VoluntarySwitches() {
    rusage usage {};
    ::getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw;
}

Figures Run(std::uint32_t baud, int windows, bool accumulate, const Lateness& late) {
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
    late.ApplyTo(env.Sim());
    simulator::LineRecorder recorder(env.Sim());

    shell::WorkstationStartup startup([](monitor::MonitorHost& host) { return monitor::LoadWindowSet(host, "Bench", ""); });
    if (!core::RunStartup(startup)) {
        f.failure = "start-up failed";
        return f;
    }
    shell::MDITAVOvisual& main = *startup.MainWindow();
    main.resize(1280, 800);
    startup.LinkWindow()->ChkAcumula->setChecked(accumulate);
    // The engine traces each telegram right after writing it, "(fixes)" or
    // "(1Scan)" before it; its other lines there mark the cycles.
    Writes writes;
    bool recording = false;
    QObject::connect(startup.Engine(), &core::LinkEngine::TraceAdded, [&](core::Trace which, const std::string& line) {
        if (recording && which == core::Trace::LCommOut && line.compare(0, 1, "(") == 0) writes.push_back(Clock::now());
    });

    // Settle: every window has had its first reply.
    const double cycleGuess = windows * 60.0 * 10.0 / baud;
    testing_support::RunEventsFor(static_cast<int>(500 + 2000 * cycleGuess));
    writes.reserve(200000);
    recording = true;
    recorder.SetRecording(true);
    auto workstationCpu = [&env] {
        return bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - env.Sim().ThreadCpuSeconds();
    };
    const double cpu0 = workstationCpu();
    const long sleeps0 = VoluntarySwitches();
    const auto wall0 = Clock::now();
    testing_support::RunEventsFor(static_cast<int>(1000 * std::max(kMeasureSeconds, 3 * cycleGuess)));
    const double cpu = workstationCpu() - cpu0;
    f.sleeps = VoluntarySwitches() - sleeps0;
    const double cpuWall = std::chrono::duration<double>(Clock::now() - wall0).count();
    recorder.SetRecording(false);
    recording = false;
    // Let the windows and the link window catch up before looking at them.
    testing_support::RunEventsFor(2 * std::max(core::kScreenRefreshMs, core::kLinkWindowRefreshMs));
    const std::vector<simulator::LineExchange> got = recorder.Exchanges();
    if (got.size() < 10) {
        f.failure = "only " + std::to_string(got.size()) + " telegrams answered";
        return f;
    }
    if (!Measure(got, writes, baud, f)) return f;
    f.cpuSeconds = cpu;
    f.cpuWallSeconds = cpuWall;
    f.failure = CheckWindows(main, windows);
    // Without "Acumula" the trace starts again with every cycle: give it one.
    const QListWidget* trace = startup.LinkWindow()->LXivato;
    if (f.failure.empty() &&
        !testing_support::WaitUntil([&] { return !trace->findItems(" > /", Qt::MatchContains).isEmpty(); }, 2000))
        f.failure = "the link window's trace does not show the dialogue";
    f.ok = f.failure.empty();
    return f;
}

// The rig's own floor: the same read sent by a bare loop through the serial
// port, no window and no engine, woken once per reply as the workstation's
// hold is: the terminal wakes it when the reply's 46 bytes are there. What
// it adds is the pseudo-terminal's and the simulator's wake-ups and writes,
// which the workstation cannot avoid either. (On a virtual machine a write
// to a pseudo-terminal now and then takes some milliseconds in the kernel.)
Figures BareLine(std::uint32_t baud, const Lateness& late) {
    Figures f;
    testing_support::WorkstationEnvironment env;
    env.Sim().SetPacing(baud);
    late.ApplyTo(env.Sim());
    simulator::LineRecorder recorder(env.Sim());
    platform::SerialPort port;
    if (!env.Started() || !port.Open(env.Sim().SlavePath(), {baud, 'N', 8, 1, 0})) {
        f.failure = "no line";
        return f;
    }
    const std::string request = protocol::AddChecksum("/0117000008");
    constexpr std::size_t kReplyBytes = 46;
    if (!port.SetReadMinimum(kReplyBytes)) {
        f.failure = "the terminal's minimum count could not be set";
        return f;
    }
    recorder.SetRecording(true);
    const auto until = Clock::now() + std::chrono::duration<double>(kMeasureSeconds);
    Writes writes;
    std::string reply;
    while (Clock::now() < until) {
        reply.clear();
        if (!port.Write(request, 1000)) {
            f.failure = "the request could not be written";
            return f;
        }
        writes.push_back(Clock::now());
        if (!simulator::ReadUntil(port, reply, ';', std::chrono::milliseconds(1000)) || reply.size() != kReplyBytes) {
            f.failure = "bad reply " + reply;
            return f;
        }
    }
    recorder.SetRecording(false);
    const std::vector<simulator::LineExchange> got = recorder.Exchanges();
    if (got.size() < 10) {
        f.failure = "only " + std::to_string(got.size()) + " telegrams answered";
        return f;
    }
    f.ok = Measure(got, writes, baud, f);
    return f;
}

struct Goal {
    std::uint32_t baud;
    double cpuPercent;
};
constexpr Goal kGoals[] = {{9600, 2.0}, {115200, 10.0}};
constexpr double kMedianGoalUs = 300;
constexpr double kP99GoalUs = 1000;

bool Within(const Figures& f, const Goal& goal) {
    return f.medianWaitUs <= kMedianGoalUs && f.p99WaitUs <= kP99GoalUs && f.Cpu() < goal.cpuPercent;
}

void PrintHeading() {
    std::printf("%-6s %-8s %7s %7s %9s %8s %7s %9s %8s %11s %8s %6s %6s %7s  %s\n", "baud", "replies", "windows",
                "Acumula", "telegrams", "bytes", "line s", "median us", "p99 us", "read med/p99", "added %", "CPU s",
                "CPU %", "sleeps", "check");
}

void PrintRow(std::uint32_t baud, const Lateness& late, const std::string& windows, const std::string& acc,
              const Figures& f, const char* checked) {
    const std::string read = std::to_string(std::lround(f.medianReadUs)) + "/" + std::to_string(std::lround(f.p99ReadUs));
    std::printf("%-6u %-8s %7s %7s %9zu %8llu %7.3f %9.0f %8.0f %11s %8.3f %6.3f %6.2f %7.1f  %s%s\n", baud,
                late.Name().c_str(), windows.c_str(), acc.c_str(), f.telegrams, static_cast<unsigned long long>(f.bytes),
                f.lineSeconds, f.medianWaitUs, f.p99WaitUs, read.c_str(), f.Added(), f.cpuSeconds, f.Cpu(),
                f.SleepsPerTelegram(),
                f.ok ? checked : "FAILED",
                f.ok ? "" : (": " + f.failure).c_str());
    std::fflush(stdout);
}

// One row of the summary: the worse of "Acumula" clear and ticked.
struct Worst {
    std::uint32_t baud;
    Lateness late;
    std::string windows;
    Figures bothAcumula[2];
    double Median() const { return std::max(bothAcumula[0].medianWaitUs, bothAcumula[1].medianWaitUs); }
    double P99() const { return std::max(bothAcumula[0].p99WaitUs, bothAcumula[1].p99WaitUs); }
    double Added() const { return std::max(bothAcumula[0].Added(), bothAcumula[1].Added()); }
    double Cpu() const { return std::max(bothAcumula[0].Cpu(), bothAcumula[1].Cpu()); }
    double Sleeps() const { return std::max(bothAcumula[0].SleepsPerTelegram(), bothAcumula[1].SleepsPerTelegram()); }
};

// Keeps the calling thread, and the threads it starts from now on (the
// simulator's), to the processor it runs on; false when the system refuses.
bool KeepToOneProcessor() {
    const int cpu = ::sched_getcpu();
    if (cpu < 0) return false;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    return ::sched_setaffinity(0, sizeof one, &one) == 0;
}

double LoadAverage() {
    double load[1] = {0};
    return ::getloadavg(load, 1) == 1 ? load[0] : -1;
}

// Every case of one pass: the bare loop's, then the workstation's.
struct Pass {
    std::vector<Figures> bare;  // per speed and lateness
    std::vector<Worst> cases;   // per speed, lateness and window count
    bool ok = true;
};

Pass RunPass() {
    Pass pass;
    for (const Goal& goal : kGoals) {
        for (const Lateness& l : kLateness) {
            pass.bare.push_back(BareLine(goal.baud, l));
            pass.ok = pass.ok && pass.bare.back().ok;
            PrintRow(goal.baud, l, "-", "-", pass.bare.back(), "bare serial loop, no workstation");
        }
    }
    for (const Goal& goal : kGoals) {
        for (const Lateness& l : kLateness) {
            for (int windows : {1, 5, 20}) {
                Worst w {goal.baud, l, std::to_string(windows), {}};
                for (bool accumulate : {false, true}) {
                    Figures& f = w.bothAcumula[accumulate ? 1 : 0];
                    f = Run(goal.baud, windows, accumulate, l);
                    PrintRow(goal.baud, l, w.windows, accumulate ? "yes" : "no", f, "windows and trace checked");
                    pass.ok = pass.ok && f.ok;
                }
                pass.cases.push_back(w);
            }
        }
    }
    return pass;
}

// The largest figure of the cases at `baud` (every speed when 0).
double Largest(const std::vector<Worst>& cases, double (Worst::*figure)() const, std::uint32_t baud = 0) {
    double most = 0;
    for (const Worst& w : cases)
        if (baud == 0 || w.baud == baud) most = std::max(most, (w.*figure)());
    return most;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    platform::SetMessageHandler([](const platform::MessageRequest& r) {
        std::fprintf(stderr, "message: %s\n", r.text.c_str());
        return platform::MsgAnswer::Ok;
    });
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "--one-cpu") {
        if (!KeepToOneProcessor()) {
            std::fprintf(stderr, "the threads could not be kept to one processor\n");
            return 2;
        }
        args.erase(args.begin());
    }
    Lateness late;
    if ((args.size() == 2 || args.size() == 3) && args[0] == "bare") {
        if (args.size() == 3 && !ParseLateness(args[2], late)) return 2;
        const auto baud = static_cast<std::uint32_t>(std::atoi(args[1].c_str()));
        PrintHeading();
        const Figures f = BareLine(baud, late);
        PrintRow(baud, late, "-", "-", f, "bare serial loop");
        return f.ok ? 0 : 1;
    }
    // One run alone, for a profiler: BAUD WINDOWS ACUMULA(0/1) [DELAY].
    if (args.size() == 3 || args.size() == 4) {
        if (args.size() == 4 && !ParseLateness(args[3], late)) return 2;
        const auto baud = static_cast<std::uint32_t>(std::atoi(args[0].c_str()));
        const bool accumulate = std::atoi(args[2].c_str()) != 0;
        const Figures f = Run(baud, std::atoi(args[1].c_str()), accumulate, late);
        PrintHeading();
        PrintRow(baud, late, args[1], accumulate ? "yes" : "no", f, "windows and trace checked");
        return f.ok ? 0 : 1;
    }
    if (!args.empty()) {
        std::fprintf(stderr, "usage: workstation_line_benchmark [[--one-cpu] BAUD WINDOWS ACUMULA [DELAY] | "
                             "[--one-cpu] bare BAUD [DELAY]]\n");
        return 2;
    }
    const double loadBefore = LoadAverage();
    const double cpuStart = bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID);
    const auto wallStart = Clock::now();
    std::printf("Threads free to run on any processor:\n");
    PrintHeading();
    const Pass free = RunPass();
    std::printf("\nThe workstation and the simulator kept to one processor:\n");
    if (!KeepToOneProcessor()) {
        std::fprintf(stderr, "the threads could not be kept to one processor\n");
        return 1;
    }
    PrintHeading();
    const Pass one = RunPass();
    const bool allOk = free.ok && one.ok;
    std::printf("\nwall %.1f s, CPU %.1f s for the whole benchmark; load average %.1f before, %.1f after\n\n",
                std::chrono::duration<double>(Clock::now() - wallStart).count(),
                bench::CpuSeconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart, loadBefore, LoadAverage());

    // The summary, as it goes into the README: per case the worse of
    // "Acumula" clear and ticked, on one processor; the free run's waits
    // and the bare loop's beside them.
    std::printf("| baud | replies | windows | wait median us | wait p99 us | added %% | CPU %% | sleeps | goals | "
                "added %% free | free: wait median / p99 us | bare loop median / p99 us (one processor; free) |\n");
    std::printf("|---:|---|---:|---:|---:|---:|---:|---:|---|---:|---:|---:|\n");
    bool allWithin = true;
    for (std::size_t i = 0; i < one.cases.size(); ++i) {
        const Worst& w = one.cases[i];
        const Worst& f = free.cases[i];
        const Goal& goal = w.baud == kGoals[0].baud ? kGoals[0] : kGoals[1];
        // The processor time may not grow on either run.
        const bool within = Within(w.bothAcumula[0], goal) && Within(w.bothAcumula[1], goal) &&
                            f.Cpu() < goal.cpuPercent;
        allWithin = allWithin && within;
        const Figures& floor = one.bare[i / 3];  // same speed and lateness, three window counts each
        const Figures& freeFloor = free.bare[i / 3];
        std::printf("| %u | %s | %s | %.0f | %.0f | %.2f | %.2f | %.1f | %s | %.2f | %.0f / %.0f | %.0f / %.0f; %.0f / %.0f |\n",
                    w.baud, w.late.Name().c_str(), w.windows.c_str(), w.Median(), w.P99(), w.Added(),
                    std::max(w.Cpu(), f.Cpu()), w.Sleeps(), within ? "met" : "missed", f.Added(), f.Median(), f.P99(),
                    floor.medianWaitUs, floor.p99WaitUs, freeFloor.medianWaitUs, freeFloor.p99WaitUs);
    }
    std::printf("\n%s: on one processor, from a reply's last byte to the workstation's write of the next telegram at "
                "most %.0f us as a median (goal %.0f) and %.0f us at the 99th percentile (goal %.0f); with the threads "
                "free, %.0f us and %.0f us; processor time at most %.2f %% of the line time at 9600 baud (goal under "
                "%.0f %%) and %.2f %% at 115200 (goal under %.0f %%)%s\n",
                allOk ? "ALL RUNS CHECKED" : "A RUN FAILED ITS CHECK", Largest(one.cases, &Worst::Median),
                kMedianGoalUs, Largest(one.cases, &Worst::P99), kP99GoalUs, Largest(free.cases, &Worst::Median),
                Largest(free.cases, &Worst::P99),
                std::max(Largest(one.cases, &Worst::Cpu, kGoals[0].baud), Largest(free.cases, &Worst::Cpu, kGoals[0].baud)),
                kGoals[0].cpuPercent,
                std::max(Largest(one.cases, &Worst::Cpu, kGoals[1].baud), Largest(free.cases, &Worst::Cpu, kGoals[1].baud)),
                kGoals[1].cpuPercent, allWithin ? ": all goals met" : ": A GOAL WAS MISSED");
    return allOk ? 0 : 1;
}
