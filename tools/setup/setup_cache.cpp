/*
 * Finds cached controller files by setup version and cuts them to the sizes that the loaded setup
 * header gives. Both loaders therefore need `state.header` filled in first. They share one prefix
 * reader, which changes its output only on success, so a cache miss leaves the texts in the state
 * as they were.
 */
#include "tools/setup/setup_cache.h"

#include <stdlib.h>

#include "platform/atomic_file.h"
#include "platform/folders.h"

namespace tavo::setup {
namespace {

// Reads exactly `want` bytes from the start of a cache file.
bool ReadPrefix(const std::string& path, std::size_t want, std::string& out) {
    std::string bytes;
    // A longer file is accepted and its tail ignored; only a shorter one counts as a miss.
    if (!platform::ReadWholeFile(path, bytes, platform::kSettingsFileLimit) || bytes.size() < want) return false;
    out = bytes.substr(0, want);
    return true;
}

}  // namespace

std::string SetupCacheFolder(const std::string& program) {
    const char* cache = ::getenv("XDG_CACHE_HOME");
    std::string base;
    // A variable that is set but empty is treated like an unset one.
    if (cache && *cache) {
        base = cache;
    } else {
        const char* home = ::getenv("HOME");
        base = platform::JoinPath(home ? home : ".", ".cache");
    }
    return platform::JoinPath(platform::JoinPath(base, "QUENZA"), program);
}

std::string ControllerFileName(const std::string& kind, const std::string& version) {
    return kind + version + ".STR";
}

// One file holds both tables, literals first and options directly behind. With 100 literal bytes
// and 40 option bytes, 140 are read and split at 100.
bool LoadCachedLiterals(SetupState& state, const std::string& cacheFolder) {
    const SetupHeader& h = state.header;
    std::string both;
    if (!ReadPrefix(platform::JoinPath(cacheFolder, ControllerFileName("LITE", h.version)),
                    h.LiteralBytes() + h.OptionBytes(), both))
        return false;
    state.literalTexts = both.substr(0, h.LiteralBytes());
    state.optionTexts = both.substr(h.LiteralBytes());
    return true;
}

bool LoadCachedDescriptions(SetupState& state, const std::string& cacheFolder) {
    const SetupHeader& h = state.header;
    return ReadPrefix(platform::JoinPath(cacheFolder, ControllerFileName("DESC", h.version)), h.DescriptionBytes(),
                      state.descriptions);
}

void StoreCacheFile(const std::string& cacheFolder, const std::string& name, const std::string& bytes) {
    // Without the folder the write could not succeed, so it is not tried.
    if (!platform::EnsureFolder(cacheFolder)) return;
    (void)platform::WriteFileAtomic(platform::JoinPath(cacheFolder, name), bytes);
}

}  // namespace tavo::setup
