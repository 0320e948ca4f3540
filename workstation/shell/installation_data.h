#pragma once
// What a new installation needs before its first start: the program INI
// file and the window sets in the system folder, and, for a user without a
// controller, a simulated one on COM1.
#include <string>
#include <vector>

#include "platform/result.h"

namespace tavo::shell {

// The files the workstation keeps in the system folder.
std::vector<std::string> SystemDataFiles();

// Copies each named file from `from` into `to` where it is missing there;
// files already in `to` are the user's and stay as they are.
platform::Result InstallMissingData(const std::string& from, const std::string& to,
                                    const std::vector<std::string>& names);

}  // namespace tavo::shell
