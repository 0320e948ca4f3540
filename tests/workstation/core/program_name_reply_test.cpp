/*
 * Checks that a program-name reply is cut out of received text as a whole line, judged by its two
 * checksum characters and reduced to its name, and which names pass as plain file names.
 */
#include "workstation/core/program_name_reply.h"

#include <gtest/gtest.h>

namespace tavo::core {
namespace {

// "$05DEMO    " sums 36+48+53+68+69+77+79+4*32 = 558 = 22E: checksum "2E".
const std::string kLine = "$05DEMO    2E\n";

TEST(ProgramNameReply, TakesTheNameOfAWholeLineWithItsChecksum) {
    EXPECT_EQ(FindDollarLine("noise" + kLine + "more"), kLine);
    // Without the closing newline the line may still be arriving, so nothing is found.
    EXPECT_FALSE(FindDollarLine("$05DEMO    2E").has_value());
    EXPECT_FALSE(FindDollarLine("\n$05DEMO").has_value());
    EXPECT_TRUE(HasValidAsciiChecksum(kLine));
    EXPECT_FALSE(HasValidAsciiChecksum("$05DEMO    2F\n"));
    EXPECT_FALSE(HasValidAsciiChecksum("$05DEMO    2e\n"));
    EXPECT_EQ(ProgramNameOf(kLine), "DEMO");
    // XX is no checksum, yet the name is read: this step does not check the line.
    EXPECT_EQ(ProgramNameOf("$05BOMBEO12XX\n"), "BOMBEO12");
}

TEST(ProgramNameReply, AcceptsOnlyPlainFileNames) {
    const std::pair<const char*, bool> cases[] = {
        {"DEMO", true},  {"BOMBA_2", true}, {"A.PRG", true}, {"", false},     {"../x", false},
        {"..", false},   {"a/b", false},    {"a\\b", false}, {"C:X", false},  {"a\tb", false},
    };
    for (const auto& [name, ok] : cases) EXPECT_EQ(IsPlainFileName(name), ok) << "[" << name << "]";
}

}  // namespace
}  // namespace tavo::core
