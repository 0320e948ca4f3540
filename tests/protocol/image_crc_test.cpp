#include "protocol/image_crc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::protocol {
namespace {

struct CrcCase {
    std::vector<std::uint8_t> bytes;
    std::uint16_t crc;
};

TEST(ImageCrc16Test, WorkedVectors) {
    const CrcCase cases[] = {
        // No byte: the initial value stands.
        {{}, 0xFFFF},
        // FFFF ^ 01 = FFFE; shifts (lsb 0: >>1, lsb 1: >>1 ^ A001):
        // 7FFF, 9FFE, 4FFF, 87FE, 43FF, 81FE, 40FF, 807E.
        {{0x01}, 0x807E},
        // FFFF ^ 00 = FFFF: DFFE, 6FFF, 97FE, 4BFF, 85FE, 42FF, 817E, 40BF.
        {{0x00}, 0x40BF},
        // The usual check text of this CRC.
        {{'1', '2', '3', '4', '5', '6', '7', '8', '9'}, 0x4B37},
    };
    for (const CrcCase& c : cases) EXPECT_EQ(ImageCrc16(c.bytes.data(), c.bytes.size()), c.crc);
}

TEST(ImageCrc16Test, EmptyImageAndHowTheControllerSendsIt) {
    const std::vector<std::uint8_t> image(65536, 0);
    EXPECT_EQ(ImageCrc16(image.data(), image.size()), 0xB001);
    // Low byte first on the line: "01B0".
    EXPECT_EQ(CrcAsSent(0xB001), 0x01B0);
}

}  // namespace
}  // namespace tavo::protocol
