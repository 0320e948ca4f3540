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
// baud line more than the polling itself. A catch-up that comes due waits
// for the next telegram to go out (kLineQuietWaitMs at most), so that
// neither it nor the drawing it causes holds up a reply that has just
// become whole. The last state is shown at most this long, and that wait,
// after the line falls quiet.
constexpr int kLinkWindowRefreshMs = 500;

// How long work that waits for the next telegram to go out waits at most:
// the line may be quiet, or a controller slow to answer.
constexpr int kLineQuietWaitMs = 100;

}  // namespace tavo::core
