// One workstation saving window sets while others do:
//   window_set_writer FILE PREFIX COUNT
// saves the sets PREFIX0 ... PREFIX<COUNT-1>, one window each, one save at a
// time. Exits 1 on the first failure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "workstation/monitor/window_set_file.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: window_set_writer FILE PREFIX COUNT\n");
        return 2;
    }
    using namespace tavo::monitor;
    const long count = std::strtol(argv[3], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        const std::string name = argv[2] + std::to_string(i);
        const std::vector<std::string> window{"36|P01|T0|L0|H2000|W2000|REG_RELAYS-0-15|S|" + name + "|PRG-/|E2P-N|/|N"};
        bool created = false;
        const tavo::platform::Result saved =
            ChangeSetFile(argv[1], true, SetFileEnd::ClosingEmptyLine,
                          [&](const std::vector<std::string>& file) { return WithSet(file, name, window, created); });
        if (!saved) {
            std::fprintf(stderr, "window_set_writer: %s\n", saved.key.c_str());
            return 1;
        }
    }
    return 0;
}
