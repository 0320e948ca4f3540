#pragma once
// Setup files (.str) on disk: reading one into the current setup and saving
// the current setup, with the messages the user sees on the way. Runs on the
// user-interface thread; messages go through the message layer.
#include <string>
#include <vector>

#include "tools/setup/setup_state.h"

namespace tavo::setup {

// Reads `path` into `state`. On any failure the user is told, no setup is
// loaded (the image is dropped) and the result is false.
bool ReadSetupFile(SetupState& state, const std::string& path);

// Saves the current setup to `path`, asking first when the file exists.
// The old file stays whole when the write fails.
bool WriteSetupFile(SetupState& state, const std::string& path);

// A language text with the file name (file-system bytes) put into its "%s".
std::string LookupTextWithName(const std::string& key, const std::string& name);

// The name of a path without its folder.
std::string FileTitle(const std::string& path);

}  // namespace tavo::setup

namespace tavo::setup {

// Where the save page puts what the user typed: a bare name goes into the
// cache folder, and a file part without an extension gets ".str".
std::string SavePathFor(const std::string& typed, const std::string& cacheFolder);

// Moves `path` to the top of a recent-file list, keeping the others in
// order; the list keeps its length (the last entry drops out when the path
// was not in it).
void PromoteRecent(std::vector<std::string>& recent, const std::string& path);

}  // namespace tavo::setup
