#pragma once
// Registers that move by themselves, so that a first look at the workstation
// shows a plant at work: counters count, integers and analogue inputs ramp,
// relays and digital lines toggle, floats swing. A value is a function of
// the seconds since the controller started, so two reads at the same moment
// agree and nothing needs a thread. Off unless asked for: tests read the
// values they wrote.
#include <cstdint>
#include <optional>
#include <string_view>

#include "testing/simulator/controller_model.h"

namespace tavo::simulator {

// The moving value of register `reg` of the bank named `bank` (REG_RELAYS,
// CNT, ...) after `seconds`; nothing for a bank that holds still (EEPROM,
// error relays, front panel, slots).
std::optional<std::uint32_t> DemoValue(std::string_view bank, ValueKind kind, int indexInBank, double seconds);

}  // namespace tavo::simulator
