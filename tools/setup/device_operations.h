#pragma once
// What the setup worker does for each job: the setup, its texts and
// descriptions through the controller's file service, and the controller's
// version, clock and restart through "/" telegrams. Each operation stores
// its results in the setup state and returns true for success.
#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>

#include "tools/common/control_rs.h"
#include "tools/common/gui_bridge.h"
#include "tools/common/telegram_framer.h"
#include "tools/setup/setup_state.h"

namespace tavo::setup {

// Buffers the controller's files are read into: a file larger than its
// buffer is refused.
inline constexpr std::size_t kSetupFileBuffer = 1024;
inline constexpr std::size_t kTextFileBuffer = 4096;
inline constexpr std::size_t kDescriptionFileBuffer = 1024;

struct DeviceContext {
    tools::ControlRS& link;
    tools::GuiBridge* bridge;
    const std::atomic<bool>* stop;
    SetupState& state;
    std::string cacheFolder;
    std::uint8_t resetKind = 0;
    // The PC clock; tests fix it.
    std::time_t (*now)() = nullptr;
};

bool ReadSetupFromDevice(DeviceContext& c, tools::TelegramFramer& dollar);
bool ReadLiteralsFromDevice(DeviceContext& c, tools::TelegramFramer& dollar);
bool ReadDescriptionsFromDevice(DeviceContext& c, tools::TelegramFramer& dollar);
bool WriteSetupToDevice(DeviceContext& c, tools::TelegramFramer& dollar);
bool ReadDeviceVersion(DeviceContext& c, tools::TelegramFramer& slash);
bool ReadDeviceClock(DeviceContext& c, tools::TelegramFramer& slash);
bool SetDeviceClock(DeviceContext& c, tools::TelegramFramer& slash);
bool RestartDevice(DeviceContext& c, tools::TelegramFramer& slash);

// The "9D" request that sets a controller's clock to `local`: seconds,
// minutes, hours, day, month, year within the century, weekday Monday 0.
std::string ClockSetRequest(const std::tm& local);

// The controller's clock from a "1D" reply, each field brought into range
// as the controller's own display does; nothing when the reply is short or
// not decimal.
bool ClockFromReply(const std::string& reply, std::tm& local);

// "1.2" for a boot version reply of 000C; empty when there is none.
std::string BootVersionText(const std::string& identity, const std::string& boot);

}  // namespace tavo::setup
