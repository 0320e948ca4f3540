#pragma once
// Faults a controller can be told to make in its replies, and how a reply is
// put on the line once they are applied.
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace tavo::simulator {

struct Faults {
    bool silent = false;                       // answer nothing
    std::chrono::milliseconds delay {0};       // wait before the reply
    // Above delay: each reply waits a time of its own, drawn evenly between
    // the two to the microsecond, as a real controller's turnaround varies.
    std::chrono::milliseconds delayMax {0};
    std::size_t fragmentSize = 0;              // send the reply in pieces of this size (0: whole)
    std::chrono::milliseconds fragmentGap {0}; // pause between the pieces
    std::string noise;                         // bytes sent before the reply
    bool badChecksum = false;                  // one checksum digit wrong
    bool errorAnswer = false;                  // "FF" in place of the reply code
    int otherPeripheral = -1;                  // answer as this peripheral (0-99)
    int truncateTo = -1;                       // send only this many bytes of the reply
    int replies = -1;                          // the next n replies only; -1: every reply

    bool Any() const;
};

// A reply as it goes out: after the delay, piece by piece with a gap.
struct Transmission {
    bool send = true;
    std::chrono::microseconds delay {0};
    std::vector<std::string> pieces;
    std::chrono::milliseconds gap {0};
};

// Applies the faults to one reply ("/" or "$" frame) and counts the reply
// against faults.replies; when the count runs out the faults are cleared.
Transmission Shape(const std::string& reply, Faults& faults);

}  // namespace tavo::simulator
