#pragma once
// The 16-bit CRC a controller computes over its program memory when the
// loader asks for it after loading by telegrams: reflected polynomial A001,
// initial value FFFF, no final inversion, bytes in address order.
#include <cstddef>
#include <cstdint>

namespace tavo::protocol {

std::uint16_t ImageCrc16(const std::uint8_t* bytes, std::size_t count);

// The controller sends its CRC low byte first as four hex digits; read as
// one 16-bit number they give the CRC with its bytes swapped.
inline std::uint16_t CrcAsSent(std::uint16_t crc) {
    return static_cast<std::uint16_t>(((crc & 0xFFu) << 8) | (crc >> 8));
}

}  // namespace tavo::protocol
