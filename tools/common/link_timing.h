#pragma once
// Line timing derived from the baud rate: the character time that RTS waits
// out after the transmitter empties, and the port time-outs.
#include <cstdint>

namespace tavo::tools {

struct LinkTimeouts {
    int readIntervalMs = 0;         // 0: no limit between characters
    int readTotalConstantMs = 0;    // wait for a reply
    int writeTotalMultiplierMs = 0; // per byte written; 0: no write time-out
};

// One character of 12 bit times in microseconds, at least 1. The baud rate
// must not be 0 (callers refuse it first).
std::uint32_t CharTimeUs(std::uint32_t baud);

// Time-outs for `baud`: a negative inter-character time-out asks for the
// one derived from the baud rate.
LinkTimeouts DeriveTimeouts(std::uint32_t baud, std::uint32_t replyTimeoutMs, std::int32_t interCharTimeoutMs);

}  // namespace tavo::tools
