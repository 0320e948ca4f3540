#pragma once
// Per-user settings of one program, in place of the registry keys of the
// tools and the stored settings of the workstation: one INI file per program
// under $XDG_CONFIG_HOME/QUENZA/ (default ~/.config/QUENZA/). Sections and
// value names compared without regard to case. Every write saves the file
// atomically, after reading the file afresh under the file's lock
// (platform/file_lock.h) so that values another process saves meanwhile
// survive. The store holds texts; numbers are written in decimal.
#include <functional>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/result.h"

namespace tavo::platform {

// Folder of the settings files: $XDG_CONFIG_HOME/QUENZA, else ~/.config/QUENZA.
std::string SettingsFolder();

class SettingsStore {
public:
    // program: "Tvisual30" for the workstation, "TCOMP", "TSEND", "TSET" for the tools.
    explicit SettingsStore(const std::string& program);

    const std::string& Path() const { return ini_.Path(); }

    // Re-reads the file (another process may have changed it).
    Result Reload();

    std::string GetString(const std::string& section, const std::string& name,
                          const std::string& def = {}) const;
    long GetInt(const std::string& section, const std::string& name, long def) const;
    Result SetString(const std::string& section, const std::string& name, const std::string& value);
    Result SetInt(const std::string& section, const std::string& name, long value);
    Result DeleteValue(const std::string& section, const std::string& name);
    Result DeleteSection(const std::string& section);
    bool HasValue(const std::string& section, const std::string& name) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Names(const std::string& section) const;

private:
    IniFile ini_;

    Result Change(const std::function<void(IniFile&)>& change);
};

}  // namespace tavo::platform
