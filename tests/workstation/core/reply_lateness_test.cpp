// How the hold learns how late replies come.
#include "workstation/core/reply_lateness.h"

#include <gtest/gtest.h>

namespace tavo::core {
namespace {

constexpr double kCharUs = 86.8;  // 115200 baud

TEST(ReplyLatenessTest, ClimbsTowardSteadyLatenessByAtMostACharacterAReply) {
    ReplyLateness late;
    EXPECT_EQ(late.Us(), 0);
    double before = late.Us();
    for (int i = 0; i < 40; ++i) {
        late.CameAfterHold(300, kCharUs);
        EXPECT_LE(late.Us() - before, kCharUs + 1e-9) << i;
        EXPECT_LE(late.Us(), 300) << i;
        before = late.Us();
    }
    EXPECT_NEAR(late.Us(), 300, 1);
}

// A reply read late because the machine was busy must not make the next
// holds long, and a reply already whole at the hold's end brings it down fast.
TEST(ReplyLatenessTest, OneVeryLateReplyMovesItLittleAndWholeRepliesHalveIt) {
    ReplyLateness late;
    for (int i = 0; i < 20; ++i) late.CameAfterHold(200, kCharUs);
    const double settled = late.Us();
    late.CameAfterHold(40000, kCharUs);
    EXPECT_LE(late.Us(), settled + kCharUs + 1e-9);
    late.WholeAtHoldEnd();
    EXPECT_NEAR(late.Us(), (settled + kCharUs) / 2, kCharUs);
    for (int i = 0; i < 30; ++i) late.WholeAtHoldEnd();
    EXPECT_LT(late.Us(), 1);
}

TEST(ReplyLatenessTest, StaysWithinItsBoundsAndForgets) {
    ReplyLateness late;
    late.CameAfterHold(-500, kCharUs);  // earlier than the line allows: a clock step
    EXPECT_EQ(late.Us(), 0);
    for (int i = 0; i < 10000; ++i) late.CameAfterHold(1e9, 1e6);
    EXPECT_EQ(late.Us(), ReplyLateness::kMaxUs);
    late.Forget();
    EXPECT_EQ(late.Us(), 0);
}

}  // namespace
}  // namespace tavo::core
