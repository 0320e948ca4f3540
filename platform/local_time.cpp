/*
 * Reads the system clock and splits it into local calendar fields with the reentrant localtime_r.
 */
#include "platform/local_time.h"

namespace tavo::platform {

std::tm LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace tavo::platform
