/*
 * Proposes a new first register and lets IsRegisterBlock judge the whole block. A refused move is
 * not clamped: paging up from 5 with 10 registers gives nothing, not 0.
 */
#include "workstation/monitor/register_range.h"

#include "workstation/monitor/window_read.h"

namespace tavo::monitor {
namespace {

std::optional<long> AcceptedFirst(long first, long count) {
    if (!IsRegisterBlock(first, count)) return std::nullopt;
    return first;
}

}  // namespace

std::optional<long> MovedFirstRegister(RangeKey key, long first, long count) {
    switch (key) {
    case RangeKey::PageDown: return AcceptedFirst(first + count, count);
    case RangeKey::PageUp: return AcceptedFirst(first - count, count);
    case RangeKey::Up: return AcceptedFirst(first - 1, count);
    case RangeKey::Down: return AcceptedFirst(first + 1, count);
    }
    return std::nullopt;
}

std::optional<long> FirstForLast(long last, long count) {
    // Both ends are included: last 9 with 10 registers starts at 0.
    return AcceptedFirst(last - count + 1, count);
}

}  // namespace tavo::monitor
