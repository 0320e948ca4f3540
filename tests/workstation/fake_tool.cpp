// A stand-in tool for the workstation's tests of the tool launching: it
// plays TCOMP, TSEND or TSET by the name it was started under (the last
// word after "_": FAKE_TCOMP, FAKE_TSEND, FAKE_TSET) and does what the
// variable TAVO_FAKE_<that word> says:
//   ok / failed    store ResultOk / ResultFailed in its word and end, with
//                  the exit status a real tool gives for each (0 / 1)
//   slow-ok        the same after half a second
//   silent         end without storing anything
//   crash          abort
//   hang           run until it is killed (a minute at most)
//   linger         store ResultOk after 0.3 s and end 0.7 s later, as a
//                  compiler that shows its outcome for a while
// Each start appends one line to the file TAVO_FAKE_LOG: the name, the
// workstation's word as the tool found it, and the arguments; each stored
// result one more ("<name> stored=<value>").
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/shared_state_library.h"

int main(int argc, char** argv) {
    using tavo::platform::SharedStateLibrary;
    std::string name = argc > 0 ? argv[0] : "";
    name = name.substr(name.find_last_of('/') + 1);
    const std::string word = name.substr(name.find_last_of('_') + 1);
    const char* behaviour = std::getenv(("TAVO_FAKE_" + word).c_str());
    const std::string what = behaviour ? behaviour : "ok";

    SharedStateLibrary library;
    if (library.Load() != SharedStateLibrary::LoadStatus::Loaded) return 2;
    const char* log = std::getenv("TAVO_FAKE_LOG");
    auto store = [&](short value) {
        if (word == "TCOMP") library.SetTComp(value);
        else if (word == "TSEND") library.SetTSend(value);
        else library.SetTSetup(value);
        if (log && value != ResultPending) std::ofstream(log, std::ios::app) << name << " stored=" << value << "\n";
    };
    // As a real tool does when it binds the library.
    store(ResultPending);
    if (log) {
        std::ofstream out(log, std::ios::app);
        out << name << " monitor=" << library.GetTavoVisual();
        for (int i = 1; i < argc; ++i) out << " [" << argv[i] << "]";
        out << "\n";
    }
    if (what == "crash") {
        // A crash, without leaving a core file behind.
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
        std::abort();
    }
    if (what == "silent") return 0;
    if (what == "hang") {
        std::this_thread::sleep_for(std::chrono::minutes(1));
        return 0;
    }
    if (what == "slow-ok") std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (what == "linger") std::this_thread::sleep_for(std::chrono::milliseconds(300));
    store(what == "failed" ? ResultFailed : ResultOk);
    if (what == "linger") std::this_thread::sleep_for(std::chrono::milliseconds(700));
    return what == "failed" ? 1 : 0;
}
