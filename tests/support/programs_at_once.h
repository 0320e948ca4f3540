#pragma once
// Several programs started together, for tests of what happens when
// processes of ours change the same file at the same time.
#include <string>
#include <vector>

namespace tavo::testing_support {

// Starts every command (program path, then its arguments) with this
// process's environment, all before waiting for any, and waits for all.
// Gives each one's exit code, or -1 for one that could not start or did not
// end normally.
std::vector<int> RunProgramsAtOnce(const std::vector<std::vector<std::string>>& commands);

}  // namespace tavo::testing_support
