#pragma once
// The controller's named files as the setup tool reads and writes them over
// "$" telegrams: RSB (longest telegram), RNB (size), RBL (read a block),
// WBL (write a block), VSE (still storing?). A controller starts with a
// small demo setup of its own version, its texts and its descriptions;
// writing the "SETW" file replaces the setup the "SETR" file reads.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tavo::simulator {

struct FileServiceConfig {
    std::uint32_t telegramLength = 0x80;  // RSB's answer
    int busyPolls = 2;                    // VSE answers BUSY this often after each write
    std::set<std::string> refused;        // commands answered "ERROR" ("RNB", "RBL", "WBL")
};

class FileService {
public:
    // Puts the demo setup of `version` (four digits) in place.
    explicit FileService(const std::string& version);

    // The reply text to a file-service command; nothing for another command.
    std::optional<std::string> Answer(std::string_view text);

    void SetFile(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }
    std::optional<std::string> File(const std::string& name) const;
    FileServiceConfig& Config() { return config_; }

private:
    std::string ReadBlock(std::string_view args) const;
    std::string WriteBlock(std::string_view args);
    std::string Store();

    std::string version_;
    std::map<std::string, std::string> files_;
    std::map<std::string, std::string> pending_;  // written, not yet stored
    FileServiceConfig config_;
    int busyLeft_ = 0;
};

// The demo setup of a controller of `version`: four entries (an option, a
// number with one decimal, a text of 8 characters, a number of 4 bytes).
std::string DemoSetupFile(const std::string& version);
std::string DemoLiteralFile();
std::string DemoDescriptionFile();

}  // namespace tavo::simulator
