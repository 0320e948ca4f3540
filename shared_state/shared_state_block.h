#pragma once
// The block every process that loads TavoDll sees in common. Processes built
// separately map the same bytes, so the offsets below are fixed for good.
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tavo::shared_state {

inline constexpr std::size_t kShortTextCapacity = 32;
inline constexpr std::size_t kLongTextCapacity = 256;

struct SharedState {
    std::int16_t Monitor;
    std::int16_t TComp;
    std::int16_t TSend;
    std::int16_t TSetup;
    std::int16_t TEdit;
    std::int16_t Modem;
    char CfgRS[kShortTextCapacity];
    char AvzRS[kShortTextCapacity];
    char IniModem[kLongTextCapacity];
    char NumModem[kLongTextCapacity];
};

static_assert(std::endian::native == std::endian::little, "the block's words are little-endian");
static_assert(sizeof(SharedState) == 588);
static_assert(offsetof(SharedState, Monitor) == 0);
static_assert(offsetof(SharedState, TComp) == 2);
static_assert(offsetof(SharedState, TSend) == 4);
static_assert(offsetof(SharedState, TSetup) == 6);
static_assert(offsetof(SharedState, TEdit) == 8);
static_assert(offsetof(SharedState, Modem) == 10);
static_assert(offsetof(SharedState, CfgRS) == 12);
static_assert(offsetof(SharedState, AvzRS) == 44);
static_assert(offsetof(SharedState, IniModem) == 76);
static_assert(offsetof(SharedState, NumModem) == 332);
// A reader in another process must see a word old or new, never half of each.
static_assert(std::atomic_ref<std::int16_t>::is_always_lock_free);

}  // namespace tavo::shared_state
