#pragma once
// TCOMP's start-up: its language file, then the compiler dialog for the one
// source named on the command line (or chosen in the dialog).
#include <string>
#include <vector>

namespace tavo::compiler {

// The source path among the program's arguments (program name excluded):
// the first one that is not a flag, without surrounding double quotes.
// Empty when there is none.
std::string SourceArgument(const std::vector<std::string>& arguments);

// Runs the program; the process's exit code: 0 after a compile without
// errors, or when no source was given and none was chosen; 1 otherwise.
int RunTcomp(int argc, char** argv);

}  // namespace tavo::compiler
