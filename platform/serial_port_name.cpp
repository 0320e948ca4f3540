#include <cstdlib>
#include <mutex>

#include "platform/serial_port.h"
#include "platform/settings_store.h"

namespace tavo::platform {
namespace {

std::mutex& ProgramMutex() {
    static std::mutex m;
    return m;
}

std::string& ProgramName() {
    static std::string name;
    return name;
}

}  // namespace

void SetSettingsProgram(const std::string& program) {
    std::lock_guard<std::mutex> lock(ProgramMutex());
    ProgramName() = program;
}

std::string SettingsProgram() {
    std::lock_guard<std::mutex> lock(ProgramMutex());
    return ProgramName();
}

std::string SerialPortName(int comNumber, const std::string& program) {
    if (comNumber < 1 || comNumber > 99) return {};
    const std::string key = "COM" + std::to_string(comNumber);
    if (!program.empty()) {
        const SettingsStore store(program);
        const std::string path = store.GetString("Ports", key);
        if (!path.empty()) return path;
    }
    if (const char* env = std::getenv(("TAVO_" + key).c_str()); env != nullptr && *env != '\0') return env;
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::string SerialPortName(int comNumber) { return SerialPortName(comNumber, SettingsProgram()); }

}  // namespace tavo::platform
