#include "platform/settings_store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/file_lock.h"
#include "platform/folders.h"

namespace tavo::platform {
namespace {

// A profile value loses its outer blanks and one pair of outer quotes when it
// is read; the registry gives back exactly what was stored. Such a value is
// therefore stored inside quotes, which the reading takes off again.
std::string AsStored(const std::string& value) {
    if (value.empty()) return value;
    const auto looseEnd = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    const bool quoted = value.size() >= 2 && value.front() == '"' && value.back() == '"';
    if (!quoted && !looseEnd(value.front()) && !looseEnd(value.back())) return value;
    return '"' + value + '"';
}

}  // namespace

std::string SettingsFolder() {
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the convention says.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') return JoinPath(config, "QUENZA");
    const char* home = std::getenv("HOME");
    std::string homeFolder = home != nullptr && *home != '\0' ? home : "";
    if (homeFolder.empty()) {
        if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
            homeFolder = entry->pw_dir;
        }
    }
    return JoinPath(JoinPath(homeFolder.empty() ? "/tmp" : homeFolder, ".config"), "QUENZA");
}

SettingsStore::SettingsStore(const std::string& program)
    : ini_(JoinPath(SettingsFolder(), program + ".ini")) {
    Reload();
}

Result SettingsStore::Reload() {
    IniFile fresh(ini_.Path());
    Result loaded = fresh.Load();
    if (loaded) ini_ = std::move(fresh);
    return loaded;
}

Result SettingsStore::Change(const std::function<void(IniFile&)>& change) {
    // Read, change, write, under the file's lock: another program may save
    // values of its own at the same moment, and neither's may be lost. A
    // file that cannot be read is never overwritten.
    if (Result folder = EnsureFolder(ParentFolder(ini_.Path())); !folder) return folder;
    IniFile fresh(ini_.Path());
    const Result changed = WithFileLocked(ini_.Path(), [&]() {
        if (Result loaded = fresh.Load(); !loaded) return loaded;
        change(fresh);
        return fresh.Save();
    });
    if (changed) ini_ = std::move(fresh);
    return changed;
}

std::string SettingsStore::GetString(const std::string& section, const std::string& name,
                                     const std::string& def) const {
    return ini_.GetString(section, name, def);
}

long SettingsStore::GetInt(const std::string& section, const std::string& name, long def) const {
    const auto value = ini_.Find(section, name);
    const auto number = value ? LeadingDecimal(*value) : std::nullopt;
    return number ? static_cast<long>(*number) : def;
}

Result SettingsStore::SetString(const std::string& section, const std::string& name, const std::string& value) {
    return Change([&](IniFile& ini) { ini.SetString(section, name, AsStored(value)); });
}

Result SettingsStore::SetInt(const std::string& section, const std::string& name, long value) {
    return SetString(section, name, std::to_string(value));
}

Result SettingsStore::DeleteValue(const std::string& section, const std::string& name) {
    return Change([&](IniFile& ini) { ini.DeleteKey(section, name); });
}

Result SettingsStore::DeleteSection(const std::string& section) {
    return Change([&](IniFile& ini) { ini.DeleteSection(section); });
}

bool SettingsStore::HasValue(const std::string& section, const std::string& name) const {
    return ini_.Find(section, name).has_value();
}

std::vector<std::string> SettingsStore::Sections() const { return ini_.Sections(); }

std::vector<std::string> SettingsStore::Names(const std::string& section) const { return ini_.Keys(section); }

}  // namespace tavo::platform
