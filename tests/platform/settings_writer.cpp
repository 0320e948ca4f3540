// One program of a user changing its settings file while others do:
//   settings_writer PROGRAM SECTION PREFIX COUNT
// stores PREFIX0=0 ... PREFIX<COUNT-1>=<COUNT-1> in SECTION, one value per
// write, as a program saves a setting at a time. Exits 1 on the first failure.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/settings_store.h"

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: settings_writer PROGRAM SECTION PREFIX COUNT\n");
        return 2;
    }
    tavo::platform::SettingsStore store(argv[1]);
    const long count = std::strtol(argv[4], nullptr, 10);
    for (long i = 0; i < count; ++i) {
        const tavo::platform::Result saved = store.SetInt(argv[2], argv[3] + std::to_string(i), i);
        if (!saved) {
            std::fprintf(stderr, "settings_writer: %s\n", saved.key.c_str());
            return 1;
        }
    }
    return 0;
}
