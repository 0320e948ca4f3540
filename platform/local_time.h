#pragma once
// The wall clock in the user's time zone, as the programs show it and write
// it into names and headers.
#include <ctime>

namespace tavo::platform {

std::tm LocalNow();

}  // namespace tavo::platform
