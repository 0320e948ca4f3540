#pragma once
// Starts a program of ours with this process's environment changed only
// where a test says, without a shell between.
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace tavo::testing_support {

// Starts `args` (program path, then its arguments) with this process's
// environment less `removed` and with `overrides` set. With
// `ownProcessGroup` the program leads a process group of its own, so that
// whatever it starts can be ended with it. Gives the process id, or -1 when
// it could not start.
pid_t SpawnWithEnvironment(const std::vector<std::string>& args, const std::map<std::string, std::string>& overrides,
                           const std::vector<std::string>& removed = {}, bool ownProcessGroup = false);

}  // namespace tavo::testing_support
