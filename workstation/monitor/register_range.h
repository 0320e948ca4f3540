#pragma once
// Moving a monitoring window's register block: the block keeps its size N,
// and only a first register that keeps the whole block addressable is taken.
#include <optional>

namespace tavo::monitor {

enum class RangeKey { PageDown = 34, PageUp = 33, Up = 38, Down = 40 };

// The new first register for one of the four range keys, or nothing when the
// key must leave the window as it is (below register 0, or past the last
// register a telegram can address).
std::optional<long> MovedFirstRegister(RangeKey key, long first, long count);

// The first register for a block that should end at `last` (Enter in the
// last-register box), or nothing when that block would start below 0 or
// reach past the last register.
std::optional<long> FirstForLast(long last, long count);

}  // namespace tavo::monitor
