#pragma once
// TSET's start-up: its language file, then the main dialog, with the setup
// file named on the command line (if any) opened on the load page.
#include <string>
#include <vector>

namespace tavo::setup {

// The setup file among the program's arguments (program name excluded).
std::string SetupFileArgument(const std::vector<std::string>& arguments);

// Runs the program; the process's exit code: 1 when the setup file given on
// the command line could not be read or the tool could not start, else 0
// whenever the user closes it.
int RunTset(int argc, char** argv);

}  // namespace tavo::setup
