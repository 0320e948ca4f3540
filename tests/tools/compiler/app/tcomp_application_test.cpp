/*
 * Checks how the source path is picked from the command line: arguments starting with a dash are
 * passed over, enclosing quotes come off, the first one left wins, and an empty string means no
 * source.
 */
#include "tools/compiler/app/tcomp_application.h"

#include <gtest/gtest.h>

namespace tavo::compiler {
namespace {

TEST(SourceArgument, TakesTheFirstArgumentThatIsNotAFlagWithoutItsQuotes) {
    const struct {
        std::vector<std::string> arguments;
        std::string source;
    } cases[] = {
        {{}, ""},
        {{"/home/tec/prg/LAMP.PRG"}, "/home/tec/prg/LAMP.PRG"},
        {{"\"/home/tec/my prg/LAMP.PRG\""}, "/home/tec/my prg/LAMP.PRG"},
        {{"-x", "LAMP.PRG", "OTHER.PRG"}, "LAMP.PRG"},
        {{"-x"}, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SourceArgument(c.arguments), c.source);
}

}  // namespace
}  // namespace tavo::compiler
