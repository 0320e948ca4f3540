/*
 * Turns a COM number into the path of a serial device by asking three sources in turn: the [Ports]
 * section of the program's settings, an environment variable, then the /dev/ttyS numbering. The
 * program name is shared by the whole process under a mutex. The overloads without a program
 * argument read it at each call, so settings count for them only after SetSettingsProgram has run.
 * HandSerialPortsToStartedPrograms copies the settings' entries into the environment, where
 * programs started later find them as the second source.
 */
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

// The name of COM n in the settings' [Ports], and of the environment
// variable that stands for it.
std::string ComKey(int comNumber) { return "COM" + std::to_string(comNumber); }
std::string ComVariable(int comNumber) { return "TAVO_" + ComKey(comNumber); }

}  // namespace

void SetSettingsProgram(const std::string& program) {
    std::lock_guard<std::mutex> lock(ProgramMutex());
    ProgramName() = program;
}

std::string SettingsProgram() {
    std::lock_guard<std::mutex> lock(ProgramMutex());
    return ProgramName();
}

SerialPortAssignment AssignedSerialPort(int comNumber, const std::string& program) {
    SerialPortAssignment assigned;
    // Outside 1 to 99 the result stays as constructed, without even the variable's name filled in.
    if (comNumber < 1 || comNumber > 99) return assigned;
    assigned.variable = ComVariable(comNumber);
    if (!program.empty()) {
        const SettingsStore store(program);
        assigned.settingsFile = store.Path();
        assigned.path = store.GetString("Ports", ComKey(comNumber));
        if (!assigned.path.empty()) {
            assigned.origin = SerialPortOrigin::Settings;
            return assigned;
        }
    }
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv(assigned.variable.c_str()); env != nullptr && *env != '\0') {
        assigned.path = env;
        assigned.origin = SerialPortOrigin::Environment;
        return assigned;
    }
    // COM numbers start at 1 and ttyS numbers at 0, so COM3 becomes /dev/ttyS2.
    assigned.path = "/dev/ttyS" + std::to_string(comNumber - 1);
    assigned.origin = SerialPortOrigin::Default;
    return assigned;
}

SerialPortAssignment AssignedSerialPort(int comNumber) { return AssignedSerialPort(comNumber, SettingsProgram()); }

std::string SerialPortName(int comNumber, const std::string& program) {
    return AssignedSerialPort(comNumber, program).path;
}

std::string SerialPortName(int comNumber) { return SerialPortName(comNumber, SettingsProgram()); }

void HandSerialPortsToStartedPrograms() {
    const std::string program = SettingsProgram();
    if (program.empty()) return;
    const SettingsStore store(program);
    for (int number = 1; number <= 99; ++number) {
        const std::string path = store.GetString("Ports", ComKey(number));
        // The 1 overwrites an inherited value, so the settings outrank the environment here as
        // they do in AssignedSerialPort.
        if (!path.empty()) ::setenv(ComVariable(number).c_str(), path.c_str(), 1);
    }
}

}  // namespace tavo::platform
