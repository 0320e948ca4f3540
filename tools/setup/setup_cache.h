#pragma once
// The texts and descriptions of a setup version, kept on disk after the
// controller sent them once, so the next edit of a setup of that version
// does not ask the controller again. Named LITE<version>.STR and
// DESC<version>.STR, as on the controller.
#include <string>

#include "tools/setup/setup_state.h"

namespace tavo::setup {

// The user's cache folder for this tool: $XDG_CACHE_HOME/QUENZA/<program>,
// else ~/.cache/QUENZA/<program>. Not created here.
std::string SetupCacheFolder(const std::string& program);

// "LITE" or "DESC" + version + ".STR".
std::string ControllerFileName(const std::string& kind, const std::string& version);

// Fill the texts / descriptions of `state` from the cache; false (without a
// message) when the file is missing or shorter than the setup's counts ask.
bool LoadCachedLiterals(SetupState& state, const std::string& cacheFolder);
bool LoadCachedDescriptions(SetupState& state, const std::string& cacheFolder);

// Keeps a file the controller sent; a folder or file that cannot be made is
// skipped silently (the controller is asked again next time).
void StoreCacheFile(const std::string& cacheFolder, const std::string& name, const std::string& bytes);

}  // namespace tavo::setup
