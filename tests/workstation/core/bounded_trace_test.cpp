/*
 * Fills both bounded buffers past their limit and checks that the oldest lines go and the newest
 * stay whole.
 */
#include "workstation/core/bounded_trace.h"

#include <gtest/gtest.h>

namespace tavo::core {
namespace {

TEST(BoundedTrace, KeepsOnlyTheNewestLines) {
    BoundedTrace trace(3);
    for (int i = 1; i <= 5; ++i) trace.Add("line " + std::to_string(i));
    EXPECT_EQ(std::vector<std::string>(trace.Lines().begin(), trace.Lines().end()),
              (std::vector<std::string>{"line 3", "line 4", "line 5"}));
}

TEST(BoundedLog, DropsWholeOldestLinesPastItsCapacity) {
    BoundedLog log(100);
    for (int i = 0; i < 50; ++i) log.Append("event " + std::to_string(i) + " (hoy)\r\n");
    // The last lines take 16 bytes each, so at most six of them, 96 bytes, fit into 100.
    EXPECT_LE(log.Text().size(), 100u);
    EXPECT_EQ(log.Text().substr(0, 6), "event ");  // starts at a line
    EXPECT_EQ(log.Text().substr(log.Text().size() - 16), "event 49 (hoy)\r\n");
}

}  // namespace
}  // namespace tavo::core
