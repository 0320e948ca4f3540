#include "testing/simulator/demo_motion.h"

#include <cmath>
#include <cstring>

namespace tavo::simulator {
namespace {

std::uint32_t FloatBits(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A sawtooth from 0 to top - 1 climbing `perSecond` steps a second.
std::uint32_t Ramp(double seconds, double perSecond, std::uint32_t top, int phase) {
    const auto steps = static_cast<std::uint64_t>(seconds * perSecond) + static_cast<std::uint64_t>(phase);
    return static_cast<std::uint32_t>(steps % top);
}

}  // namespace

std::optional<std::uint32_t> DemoValue(std::string_view bank, ValueKind kind, int i, double seconds) {
    if (seconds < 0) seconds = 0;
    if (kind == ValueKind::Bit) {
        // Each line has its own period, 1 to 8 seconds, so the block never
        // looks the same twice in a row.
        if (bank != "REG_RELAYS" && bank != "IN_DIGITAL" && bank != "OUT_DIGITAL") return std::nullopt;
        const int period = 1 + i % 8;
        return static_cast<std::uint64_t>(seconds / period + i % 3) % 2 == 1 ? 0xFFu : 0x00u;
    }
    if (kind == ValueKind::Float) {
        if (bank != "REG_FLOATS") return std::nullopt;
        const double swing = 20.0 + 5.0 * std::sin(seconds / (4.0 + i) + i);
        return FloatBits(static_cast<float>(std::round(swing * 100.0) / 100.0));
    }
    if (bank == "CNT") return Ramp(seconds, 1.0 + i % 4, 10000, i * 100);
    if (bank == "TIM") return Ramp(seconds, 10.0, 600 + 100 * static_cast<std::uint32_t>(i % 5), i * 37);
    if (bank == "REG_INTEGERS") return Ramp(seconds, 2.0 * (1 + i % 5), 1000, i * 125);
    if (bank == "IN_AD") return Ramp(seconds, 40.0, 4096, i * 512);
    return std::nullopt;
}

}  // namespace tavo::simulator
