#pragma once
// How the serial control waits for a reply of known length: without waking
// for every byte, and never sleeping past the moment the reply is whole.
//
// Bytes cannot cross the line faster than its speed. Right after a telegram
// went out, its reply cannot be whole before both have crossed; right after
// bytes have come, the rest cannot be whole before it has crossed. From
// either moment the control may sleep through that line time less a margin.
// At any other moment only the terminal knows how far the reply is: it is
// told to wake the control when the next byte comes, which is such a moment
// again, or, near the end, when the reply is whole (its minimum count). A
// reply that stops short is overdue after a while, and what came of it is
// read. Nothing is guessed from earlier replies.
#include <cstddef>

namespace tavo::core {

struct HoldStep {
    enum Kind {
        Sleep,       // do not watch the port for `us`
        AwaitNext,   // watch it: `count` bytes waiting, the next has come
        AwaitWhole,  // watch it: `count` bytes waiting, the reply is whole
    };
    Kind kind = Sleep;
    double us = 0;           // Sleep: how long; otherwise: until the reply is overdue
    std::size_t count = 0;
};

class ReplyHold {
public:
    ReplyHold() = default;
    ReplyHold(double charUs, std::size_t expected) : charUs_(charUs), expected_(expected) {}

    // Right after the telegram of `sent` bytes went out.
    HoldStep First(std::size_t sent) const;
    // With `waiting` bytes in the port that are not read yet; `fresh` when
    // bytes have just come.
    HoldStep Next(std::size_t waiting, bool fresh) const;

    // Bytes of the reply read from the port; true once it is whole.
    bool Took(std::size_t bytes);
    std::size_t Missing() const { return got_ < expected_ ? expected_ - got_ : 0; }
    double CharUs() const { return charUs_; }

private:
    double MarginUs() const;
    double charUs_ = 0;
    std::size_t expected_ = 0;
    std::size_t got_ = 0;
};

}  // namespace tavo::core
