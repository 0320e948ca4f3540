#pragma once
// How often a window catches up with what the line brought: about three
// screen frames. More often would draw what no eye sees, and every drawing
// delays the next telegram when it falls at the end of a reply.

namespace tavo::core {

constexpr int kScreenRefreshMs = 50;

// How often the link window catches up with the dialogue: twice a second.
// Its lists and log are read, not watched frame by frame, and on a fast
// line, or with many windows polled, they change many times within each
// interval. A list that gathers the dialogue ("Acumula") is laid out and
// drawn again whole at each catch-up, which at four a second cost a 9600
// baud line more than the polling itself. The last state is always shown at
// most this long after the line falls quiet.
constexpr int kLinkWindowRefreshMs = 500;

}  // namespace tavo::core
