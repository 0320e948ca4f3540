// How much the link engine adds to the time the line needs.
//
// Every reply goes through the monitoring windows' own decoder and must give
// the eight register lines it was asked for; a run with a reply missing or
// undecodable reports FAILED and exits 1, and its figures stand for nothing.
// Unpaced: the simulator answers at once, so what is measured is the
// engine and the decoding: from the receive event that completes a reply to
// the moment the next telegram has reached the controller (median and 99th
// percentile), wall time and the CPU time of the engine's thread per
// telegram.
// Paced at 9600 baud: a cycle of 20 monitoring entries; the time the line
// itself needs (every request and reply character as counted on the wire, at
// 10 bits) against the time the cycle took.
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "benchmarks/cpu_seconds.h"
#include "protocol/telegram_checksum.h"
#include "testing/simulator/simulator.h"
#include "workstation/core/link_engine.h"
#include "workstation/core/main_window_services.h"
#include "workstation/core/reply_dispatcher.h"
#include "workstation/core/serial_control.h"
#include "workstation/monitor/register_reply.h"

using namespace tavo;
using Clock = std::chrono::steady_clock;

namespace {

class QuietWindow : public core::MainWindowServices {
public:
    void VisualizaConexion(bool) override {}
    void VisualizaMenusConexion() override {}
    void BParametrosComm_Click() override {}
    void ShowLinkSettingsToDial() override {}
    bool WorkingWithoutConnection() const override { return false; }
    bool MarkWindowError(const std::string&, const std::string&) override { return false; }
    bool RxTxShowsOn() const override { return on_; }
    void SetRxTxPicture(bool on) override { on_ = on; }
    void HideHangUpButton() override {}
    void OpenProgramFromController(const std::string&) override {}

private:
    bool on_ = false;
};

// The windows' decoder on every reply, as the monitoring windows run it.
class DecodingDispatcher : public core::ReplyDispatcher {
public:
    void DesglosaTelegrame(char, const core::TelegramEntry& entry) override {
        ++replies;
        replyChars += entry.Reply.size();
        replyLength[entry.Caption] = entry.Reply.size();
        monitor::ReplyWindow window;
        window.registerType = "REG_INTEGERS";
        const auto lines = monitor::DecodeRegisterReply(entry.Reply, window, monitor::ReplyContext{});
        if (lines && lines->main.size() == 8) {
            ++decoded;
        } else if (firstBad.empty()) {
            firstBad = entry.Reply;
        }
    }
    std::size_t replies = 0;
    std::size_t decoded = 0;
    std::size_t replyChars = 0;
    std::map<std::string, std::size_t> replyLength;  // by entry caption: the last reply's length
    std::string firstBad;
};

bool CheckReplies(const char* run, const DecodingDispatcher& d) {
    if (d.replies > 0 && d.decoded == d.replies) return true;
    std::printf("FAILED (%s): %zu of %zu replies decoded to eight registers; first bad reply \"%s\"\n", run,
                d.decoded, d.replies, d.firstBad.c_str());
    return false;
}

void RunUntil(const std::function<bool()>& done, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done() || Clock::now() > deadline) loop.quit();
    });
    check.start(20);
    loop.exec();
}

std::string Read(const std::string& peripheral, int first, int count) {
    char data[16];
    std::snprintf(data, sizeof data, "%04X%02X", first, count);
    return protocol::AddChecksum("/" + peripheral + "17" + data);
}

struct Bench {
    simulator::Simulator sim;
    core::SerialControl comm;
    QuietWindow window;
    DecodingDispatcher dispatcher;
    core::ModemFlags modem;
    std::mutex mutex;
    std::vector<Clock::time_point> arrivals;       // telegrams at the controller
    std::vector<Clock::time_point> receiveEvents;  // receive events at the engine

    bool Start(std::uint32_t paceBaud) {
        for (int p : {5, 7}) {
            simulator::ControllerConfig c;
            c.peripheral = p;
            if (!sim.AddController(c).ok) return false;
        }
        sim.SetPacing(paceBaud);
        sim.SetLogSink([this](const simulator::LogEntry& e) {
            std::lock_guard<std::mutex> lock(mutex);
            arrivals.push_back(e.at);
        });
        if (!sim.Start().ok) return false;
        setenv("TAVO_COM60", sim.SlavePath().c_str(), 1);
        (void)comm.SetCommPort(60);
        QObject::connect(&comm, &core::SerialControl::OnComm, [this] { receiveEvents.push_back(Clock::now()); });
        core::ResetModemFlags(modem);
        return true;
    }
    std::size_t Arrived() {
        std::lock_guard<std::mutex> lock(mutex);
        return arrivals.size();
    }
};

std::vector<core::TelegramEntry> TwentyEntries() {
    std::vector<core::TelegramEntry> entries;
    for (int i = 0; i < 20; ++i) {
        core::TelegramEntry e;
        e.Telegram = Read(i % 2 ? "07" : "05", 4 * i, 8);
        e.Caption = "Ventana " + std::to_string(i);
        entries.push_back(e);
    }
    return entries;
}

// For each telegram after the first: from the receive event that completed
// the reply before it to its arrival at the controller, in microseconds.
std::vector<double> Turnarounds(const Bench& b, std::size_t from, std::size_t to) {
    std::vector<double> us;
    std::size_t ev = 0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < to && i < b.arrivals.size(); ++i) {
        while (ev + 1 < b.receiveEvents.size() && b.receiveEvents[ev + 1] < b.arrivals[i]) ++ev;
        if (ev < b.receiveEvents.size() && b.receiveEvents[ev] < b.arrivals[i] && b.receiveEvents[ev] > b.arrivals[i - 1])
            us.push_back(std::chrono::duration<double, std::micro>(b.arrivals[i] - b.receiveEvents[ev]).count());
    }
    return us;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[static_cast<std::size_t>(p * static_cast<double>(v.size() - 1))];
}

int Unpaced() {
    Bench b;
    if (!b.Start(0)) return 1;
    core::LinkEngine engine(b.comm, b.window, b.dispatcher, b.modem);
    for (auto& e : TwentyEntries()) engine.Lists().AppendCyclic(e);
    const std::size_t kTelegrams = 3000;
    const double cpu0 = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID);
    const auto t0 = Clock::now();
    engine.Load(nullptr);
    RunUntil([&] { return b.Arrived() >= kTelegrams; }, 60000);
    const double wall = std::chrono::duration<double>(Clock::now() - t0).count();
    const double cpu = bench::CpuSeconds(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    // The replies still on their way when the count was reached.
    RunUntil([&] { return b.dispatcher.replies + 1 >= b.Arrived(); }, 2000);
    (void)b.comm.SetPortOpen(false);
    b.sim.Stop();

    std::lock_guard<std::mutex> lock(b.mutex);
    if (!CheckReplies("unpaced", b.dispatcher) || b.arrivals.size() < kTelegrams) {
        std::printf("FAILED (unpaced): %zu of %zu telegrams reached the controller\n", b.arrivals.size(), kTelegrams);
        return 1;
    }
    const std::vector<double> turnaroundUs = Turnarounds(b, 1, b.arrivals.size());
    std::printf("unpaced: %zu telegrams, %zu replies decoded (%zu reply bytes), in %.3f s wall, %.3f s engine CPU "
                "(%.0f telegrams/s)\n",
                b.arrivals.size(), b.dispatcher.decoded, b.dispatcher.replyChars, wall, cpu,
                static_cast<double>(b.arrivals.size()) / wall);
    std::printf("  turnaround reply -> next telegram at the controller: median %.1f us, p99 %.1f us (%zu samples)\n",
                Percentile(turnaroundUs, 0.5), Percentile(turnaroundUs, 0.99), turnaroundUs.size());
    std::printf("  engine thread CPU per telegram: %.1f us\n", cpu / static_cast<double>(b.arrivals.size()) * 1e6);
    return 0;
}

int Paced() {
    const std::uint32_t kBaud = 9600;
    Bench b;
    if (!b.Start(kBaud)) return 1;
    core::LinkEngine engine(b.comm, b.window, b.dispatcher, b.modem);
    const auto entries = TwentyEntries();
    for (auto& e : entries) engine.Lists().AppendCyclic(e);
    engine.Load(nullptr);
    // One cycle to settle, then three measured cycles.
    const std::size_t kCycles = 3;
    const std::size_t lastMeasured = entries.size() * (kCycles + 1);  // the telegram that ends the last cycle
    RunUntil([&] { return b.Arrived() >= lastMeasured + 1; }, 120000);
    (void)b.comm.SetPortOpen(false);
    b.sim.Stop();

    std::lock_guard<std::mutex> lock(b.mutex);
    if (!CheckReplies("paced", b.dispatcher) || b.arrivals.size() < lastMeasured + 1) return 1;
    const auto from = b.arrivals[entries.size()];
    const auto to = b.arrivals[lastMeasured];
    const double elapsed = std::chrono::duration<double>(to - from).count();
    // The characters on the wire: each request as sent, each reply as it
    // came in whole.
    std::size_t chars = 0;
    for (const auto& e : entries) {
        const auto reply = b.dispatcher.replyLength.find(e.Caption);
        if (reply == b.dispatcher.replyLength.end()) return 1;
        chars += e.Telegram.size() + reply->second;
    }
    const double line = static_cast<double>(chars * kCycles * 10) / kBaud;
    std::printf("paced at %u baud: cycle of %zu entries, %zu characters on the line per cycle "
                "(replies of %zu characters)\n",
                kBaud, entries.size(), chars, b.dispatcher.replyLength.begin()->second);
    std::printf("  line time %.4f s per cycle, measured %.4f s per cycle\n", line / kCycles, elapsed / kCycles);
    const auto engineUs = Turnarounds(b, entries.size() + 1, lastMeasured + 1);
    double engineSeconds = 0;
    for (double us : engineUs) engineSeconds += us * 1e-6;
    std::printf("  line utilisation %.2f %%; the cycle took %.3f %% more than the line time\n", 100.0 * line / elapsed,
                100.0 * (elapsed - line) / line);
    std::printf("  of which the engine's turnarounds: %.4f s per cycle = %.3f %% of the line time\n"
                "  (the rest is the simulator's per-character pacing on a pseudo-terminal)\n",
                engineSeconds / kCycles, 100.0 * engineSeconds / line);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (int rc = Unpaced()) return rc;
    if (int rc = Paced()) return rc;
    std::printf("HEADLINE: every reply of both runs decoded to the eight registers asked for\n");
    return 0;
}
