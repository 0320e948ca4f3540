/*
 * Turns a baud rate into a character time and port time-outs by integer division, which drops
 * every remainder.
 */
#include "tools/common/link_timing.h"

#include <algorithm>
#include <limits>

namespace tavo::tools {

std::uint32_t CharTimeUs(std::uint32_t baud) {
    return std::max<std::uint32_t>(12000000u / baud, 1u);
}

LinkTimeouts DeriveTimeouts(std::uint32_t baud, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs) {
    LinkTimeouts t;
    // 9600 baud gives 4 ms; above 40000 baud the quotient is 0, which means no limit.
    t.readIntervalMs = interCharTimeoutMs < 0 ? static_cast<int>(40000u / baud) : interCharTimeoutMs;
    t.readTotalConstantMs =
        static_cast<int>(std::min<std::uint32_t>(replyTimeoutMs, std::numeric_limits<int>::max()));
    // 9600 baud gives 2 ms per byte.
    t.writeTotalMultiplierMs = static_cast<int>(19200u / baud);
    return t;
}

}  // namespace tavo::tools
