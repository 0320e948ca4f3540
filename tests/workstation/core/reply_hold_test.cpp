// How the serial control plans its wait for a reply of known length.
#include "workstation/core/reply_hold.h"

#include <gtest/gtest.h>

namespace tavo::core {
namespace {

constexpr double k115200 = 86.8;  // microseconds a character, 10 bits
constexpr double k9600 = 1041.7;

// Whatever it is told, a step never sleeps up to the earliest moment the rest
// of the reply can be whole (the control would then wake after it), and a
// step that watches the port wakes it for the reply or for the next byte.
TEST(ReplyHoldTest, NeverSleepsUpToTheEarliestMomentTheRestCanBeWhole) {
    for (double charUs : {k115200, k9600, 3.0}) {
        for (std::size_t read : {0, 10, 45}) {
            ReplyHold hold(charUs, 46);
            hold.Took(read);
            for (std::size_t waiting = 0; waiting <= hold.Missing(); ++waiting) {
                for (bool fresh : {false, true}) {
                    const HoldStep step = hold.Next(waiting, fresh);
                    const double restUs = static_cast<double>(hold.Missing() - waiting) * charUs;
                    switch (step.kind) {
                        case HoldStep::Sleep:
                            EXPECT_TRUE(fresh);  // only bytes just come tell how far the reply is
                            EXPECT_LE(step.us + charUs, restUs + 1e-9) << charUs << " " << waiting;
                            break;
                        case HoldStep::AwaitNext:
                            EXPECT_EQ(step.count, waiting + 1);
                            break;
                        case HoldStep::AwaitWhole:
                            EXPECT_EQ(step.count, hold.Missing());
                            break;
                    }
                    if (step.kind != HoldStep::Sleep) {
                        EXPECT_GT(step.us, restUs);  // overdue only after it
                    }
                }
            }
        }
    }
}

// A reply 2 ms late at 115200 baud: the control sleeps through the request
// and the reply's line time, learns from the next byte how far the reply is,
// sleeps through most of the rest and lets the terminal wake it for the end.
TEST(ReplyHoldTest, ALateReplyIsSleptThroughNotWatchedByteByByte) {
    ReplyHold hold(k115200, 46);
    const HoldStep first = hold.First(17);
    ASSERT_EQ(first.kind, HoldStep::Sleep);
    // All but a character or two of the 63 on the line.
    EXPECT_LE(first.us, 62 * k115200);
    EXPECT_GE(first.us, 61 * k115200);
    struct Case {
        const char* when;
        std::size_t waiting;
        bool fresh;
        HoldStep::Kind kind;
        std::size_t count;
    };
    const Case walk[] = {
        {"the sleep ends with 20 bytes there", 20, false, HoldStep::AwaitNext, 21},
        {"the next byte comes", 21, true, HoldStep::Sleep, 0},
        {"the second sleep ends with 44 there", 44, false, HoldStep::AwaitWhole, 46},
    };
    for (const Case& c : walk) {
        const HoldStep step = hold.Next(c.waiting, c.fresh);
        EXPECT_EQ(step.kind, c.kind) << c.when;
        if (c.kind == HoldStep::Sleep) {
            EXPECT_LE(step.us, 24 * k115200) << c.when;  // of the 25 still to come
            EXPECT_GE(step.us, 23 * k115200) << c.when;
        } else {
            EXPECT_EQ(step.count, c.count) << c.when;
        }
    }
}

TEST(ReplyHoldTest, WhatIsReadCountsTowardTheWholeReply) {
    ReplyHold hold(k9600, 46);
    EXPECT_FALSE(hold.Took(38));
    EXPECT_EQ(hold.Missing(), 8u);
    // A character's margin at 9600 baud: of 7 bytes to go, 6 are slept through.
    const HoldStep afterPiece = hold.Next(1, true);
    ASSERT_EQ(afterPiece.kind, HoldStep::Sleep);
    EXPECT_NEAR(afterPiece.us, 6 * k9600, 1e-6);
    EXPECT_EQ(hold.Next(8, false).kind, HoldStep::AwaitWhole);  // all there: the port is readable at once
    EXPECT_TRUE(hold.Took(8));
    EXPECT_EQ(hold.Missing(), 0u);
}

// A line so fast that a sleep is not worth its timer: the terminal wakes the
// control for the whole reply at once.
TEST(ReplyHoldTest, AShortLineTimeAwaitsTheWholeReplyAtOnce) {
    const ReplyHold hold(1.0, 14);
    const HoldStep step = hold.First(8);
    EXPECT_EQ(step.kind, HoldStep::AwaitWhole);
    EXPECT_EQ(step.count, 14u);
}

}  // namespace
}  // namespace tavo::core
