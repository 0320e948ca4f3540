// tavosim: the controller simulator as a program. First line of output: the
// pseudo-terminal path to point a COM number at; then it runs until told to stop.
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "testing/simulator/controller_model.h"
#include "testing/simulator/simulator.h"
#include "testing/simulator/tavosim_options.h"

using namespace tavo::simulator;

namespace {

// Turns a telegram into one line of visible ASCII, so a log entry cannot break across lines. CR
// and LF become \r and \n, other bytes outside 0x20-0x7E become \xHH. The loop variable is
// unsigned so that byte 0xE9 prints as \xE9 and is not sign-extended.
std::string Printable(const std::string& s) {
    std::string out;
    for (unsigned char c : s) {
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c >= 0x7F) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else out += static_cast<char>(c);
    }
    return out;
}

void PrintEntry(std::FILE* f, const LogEntry& e) {
    const std::time_t t = std::chrono::system_clock::to_time_t(e.wall);
    // The count runs from the epoch, so the remainder by 1000 is the part of a second that time_t
    // cannot hold; 45 prints as .045.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(e.wall.time_since_epoch()).count() % 1000;
    std::tm tm {};
    localtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm);
    std::fprintf(f, "%s.%03lld %s  [%s]\n", stamp, static_cast<long long>(ms), Printable(e.telegram).c_str(),
                 e.verdict.c_str());
    // Flushed per entry, so the log can be followed live and survives a kill.
    std::fflush(f);
}

}  // namespace

int main(int argc, char** argv) {
    SimOptions options;
    std::string error;
    // Exit status 2 stands for a bad command line, configuration or log file, 1 for a simulator
    // that cannot start. Parsing comes first, so a wrong option is reported even beside --help.
    if (!ParseSimOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::fprintf(stderr, "tavosim: %s\n%s", error.c_str(), SimUsage());
        return 2;
    }
    if (options.help) {
        std::fputs(SimUsage(), stdout);
        return 0;
    }
    if (options.listModels) {
        for (const ControllerModel& m : Models()) {
            for (const std::string& line : MemoryMapBlock(m)) std::printf("%s\n", line.c_str());
            std::printf("\n");
        }
        return 0;
    }

    // The signals are taken by a descriptor, so the simulator's thread must not see them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Threads inherit this mask when they are created, so it has to be set before sim.Start().
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int signals = signalfd(-1, &stopSignals, SFD_CLOEXEC);

    Simulator sim;
    for (const ControllerConfig& c : options.controllers) {
        if (auto r = sim.AddController(c); !r) {
            std::fprintf(stderr, "tavosim: %s\n", r.key.c_str());
            return 2;
        }
    }
    // Applied after the controllers exist, because SetFaults refuses an unknown number. On the
    // command line --fault may therefore come before its --controller.
    for (const auto& [pp, faults] : options.faults) {
        if (!sim.SetFaults(pp, faults)) {
            std::fprintf(stderr, "tavosim: no controller %02d for its faults\n", pp);
            return 2;
        }
    }
    sim.SetPacing(options.paceBaud, options.paceBits);
    if (options.modem) sim.SetModem(options.modemConfig);

    std::FILE* log = stderr;
    if (options.logPath == "none") log = nullptr;
    else if (!options.logPath.empty() && (log = std::fopen(options.logPath.c_str(), "a")) == nullptr) {
        std::fprintf(stderr, "tavosim: cannot write the log %s\n", options.logPath.c_str());
        return 2;
    }
    // The sink keeps its own copy of the pointer, so the file is closed only after sim.Stop().
    if (log != nullptr) sim.SetLogSink([log](const LogEntry& e) { PrintEntry(log, e); });

    if (auto r = sim.Start(); !r) {
        std::fprintf(stderr, "tavosim: %s: %s\n", r.key.c_str(), r.detail.c_str());
        return 1;
    }
    std::printf("%s\n", sim.SlavePath().c_str());
    // Into a pipe stdout is fully buffered; without the flush a parent process would wait for the
    // path.
    std::fflush(stdout);

    std::string input;
    while (true) {
        // poll skips a negative descriptor, which is how --ignore-stdin takes standard input out
        // of the wait.
        pollfd p[2] = {{signals, POLLIN, 0}, {options.watchStdin ? STDIN_FILENO : -1, POLLIN, 0}};
        if (poll(p, 2, -1) < 0) continue;
        if (p[0].revents != 0) break;
        if (p[1].revents != 0) {
            char buf[256];
            const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
            if (n <= 0) break;
            // "drop" on a line of its own: the remote side hangs up.
            input.append(buf, static_cast<std::size_t>(n));
            // One read may end inside a line: "dr" stays in input until "op\n" completes it. A
            // last line without a line feed is not acted on.
            for (std::size_t end = input.find('\n'); end != std::string::npos; end = input.find('\n')) {
                if (input.substr(0, end) == "drop") sim.DropLine();
                input.erase(0, end + 1);
            }
        }
    }
    sim.Stop();
    if (log != nullptr && log != stderr) std::fclose(log);
    return 0;
}
