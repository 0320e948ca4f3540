/*
 * Runs HexNumber over 32-bit values from zero, which still yields one digit, up to the largest,
 * which fills all eight.
 */
#include "protocol/hex_digits.h"

#include <gtest/gtest.h>

namespace tavo::protocol {
namespace {

TEST(HexDigits, NumberIsWrittenInUpperCaseWithoutLeadingZeros) {
    const std::pair<std::uint32_t, std::string> cases[] = {
        {0, "0"},
        {10, "A"},
        {255, "FF"},
        {256, "100"},
        {0x3F800000u, "3F800000"},
        {0xFFFFFFFFu, "FFFFFFFF"},
    };
    for (const auto& [value, hex] : cases) EXPECT_EQ(HexNumber(value), hex) << value;
}

}  // namespace
}  // namespace tavo::protocol
