#pragma once
// The workstation and the tools change some files at the same time: the
// settings file they share and the window-set file. Each read-modify-write of
// such a file runs under an exclusive lock on "<file>.lock" beside it, held
// from before the read until the new file has replaced the old, so a change
// saved by another program in between is never lost.
//
// The lock file stays where it is: removing it while another program waits
// on it would let the next one in beside the waiter.
#include <functional>
#include <string>

#include "platform/result.h"

namespace tavo::platform {

// Runs work while this process holds the lock of the file at path, waiting
// for any other holder to finish. A lock file that cannot be made or locked
// is a failure naming it, and work does not run.
Result WithFileLocked(const std::string& path, const std::function<Result()>& work);

}  // namespace tavo::platform
