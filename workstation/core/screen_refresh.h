#pragma once
// How often a window catches up with what the line brought: about three
// screen frames. More often would draw what no eye sees, and every drawing
// delays the next telegram when it falls at the end of a reply.

namespace tavo::core {

constexpr int kScreenRefreshMs = 50;

}  // namespace tavo::core
