#include "protocol/image_crc.h"

#include <array>

namespace tavo::protocol {

namespace {

// One entry per value of the low byte: the 64 KB image is checked at every
// comparison, so the eight shifts per byte are done once here.
std::array<std::uint16_t, 256> MakeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned value = 0; value < 256; ++value) {
        unsigned crc = value;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1u) ? (crc >> 1) ^ 0xA001u : crc >> 1;
        table[value] = static_cast<std::uint16_t>(crc);
    }
    return table;
}

}  // namespace

std::uint16_t ImageCrc16(const std::uint8_t* bytes, std::size_t count) {
    static const std::array<std::uint16_t, 256> table = MakeTable();
    unsigned crc = 0xFFFFu;
    for (std::size_t i = 0; i < count; ++i) crc = (crc >> 8) ^ table[(crc ^ bytes[i]) & 0xFFu];
    return static_cast<std::uint16_t>(crc);
}

}  // namespace tavo::protocol
