#pragma once
// TSEND's start-up: its model table on the first start, its language file,
// the command line, then the loader dialog for the whole run.
#include <string>
#include <vector>

namespace tavo::loader {

struct LoaderCommandLine {
    std::string programPath;  // the first parameter that is not a flag
    bool storedLinkOption = false;  // "/c" or "-c": the stored link settings, no dialog
};

// The program's arguments (program name excluded): a flag begins with "/"
// or "-"; the flag "c", in lower case only, asks for the stored link
// settings.
LoaderCommandLine ParseLoaderCommandLine(const std::vector<std::string>& arguments);

// Runs the program; the process's exit code: 0 after a load that succeeded,
// or when no program was given and none was chosen; 1 otherwise.
int RunTsend(int argc, char** argv);

}  // namespace tavo::loader
