#pragma once
// Gives this process the per-user block that every other process of the same
// user with TavoDll loaded sees: a file "<dir>/<name>-<uid>" in the user's
// runtime folder ($XDG_RUNTIME_DIR) or, without one, the POSIX shared-memory
// object "/<name>-<uid>", mapped by every user, created zeroed by the first
// and removed by the last.
//
// Who is first or last is told by lock files the kernel releases, not by a
// counter, so a user that was killed still counts as gone:
//   "<dir>/<name>-<uid>.users"  every user holds a shared flock on it for as
//                               long as it has the block;
//   "<dir>/<name>-<uid>.init"   held exclusively around attaching and
//                               detaching, so a last user removing the object
//                               and a new first user creating it never meet.
// <dir> is $XDG_RUNTIME_DIR (or /tmp), <name> is "TavoDll" unless the test
// knob TAVO_SHARED_STATE_NAME gives another plain name.
#include "shared_state/shared_state_block.h"

namespace tavo::shared_state {

// Never fails: when the shared block cannot be had, the reason goes to
// stderr and null comes back, so the caller works on a private block.
SharedState* AttachSharedBlock();

// Unmaps the block; the last user removes the object.
void DetachSharedBlock();

}  // namespace tavo::shared_state
