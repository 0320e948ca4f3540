#pragma once
// The command line of tavosim.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "testing/simulator/controller.h"
#include "testing/simulator/faults.h"
#include "testing/simulator/modem.h"

namespace tavo::simulator {

struct SimOptions {
    std::vector<ControllerConfig> controllers;
    std::map<int, Faults> faults;
    bool modem = false;        // a modem in front of the controllers
    ModemConfig modemConfig;
    std::uint32_t paceBaud = 0;
    int paceBits = 10;
    std::string logPath;       // empty: standard error; "none": no log
    bool watchStdin = true;    // end at end of input
    bool demo = false;         // every controller's demo registers move
    bool listModels = false;
    bool help = false;
};

// Parses argv; false with a message in error when an option is wrong.
bool ParseSimOptions(const std::vector<std::string>& args, SimOptions& out, std::string& error);

const char* SimUsage();

}  // namespace tavo::simulator
