/*
 * Checks how a COM number is turned into a device path: the program's stored settings come first,
 * then the TAVO_COM variable of that number, then a built-in name. The fixture points the settings
 * at a temporary folder and clears the variables, so the setup of the machine cannot decide a
 * result.
 */
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/serial_port.h"
#include "platform/settings_store.h"

namespace tavo::platform {
namespace {

class SerialPortNameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        dir_ = std::filesystem::temp_directory_path() / ("serial-port-name-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        unsetenv("TAVO_COM3");
        unsetenv("TAVO_COM4");
    }
    void TearDown() override {
        // The program name is kept for the whole process, so it is cleared for the next test.
        SetSettingsProgram("");
        unsetenv("TAVO_COM3");
        unsetenv("TAVO_COM4");
        std::filesystem::remove_all(dir_);
    }
    std::filesystem::path dir_;
};

TEST_F(SerialPortNameTest, SettingsWinOverEnvironmentWhichWinsOverTheDefault) {
    ASSERT_TRUE(SettingsStore("TSEND").SetString("Ports", "COM3", "/dev/ttyUSB0"));
    setenv("TAVO_COM3", "/dev/pts/9", 1);
    setenv("TAVO_COM4", "/dev/pts/8", 1);
    struct Case {
        int com;
        const char* program;
        const char* path;
    };
    // COM numbers start at 1 and the default devices at 0, so COM12 becomes /dev/ttyS11. The
    // numbers 0 and 100 are refused with an empty path.
    const Case table[] = {
        {3, "TSEND", "/dev/ttyUSB0"},  // settings
        {3, "TSET", "/dev/pts/9"},     // another program's settings do not count
        {4, "TSEND", "/dev/pts/8"},    // environment
        {1, "TSEND", "/dev/ttyS0"},    // default
        {12, "TSEND", "/dev/ttyS11"},
        {0, "TSEND", ""},
        {100, "TSEND", ""},
    };
    for (const Case& c : table) EXPECT_EQ(SerialPortName(c.com, c.program), c.path) << c.com << " " << c.program;
}

TEST_F(SerialPortNameTest, PlainFormUsesTheProgramSetAtStart) {
    ASSERT_TRUE(SettingsStore("Tvisual30").SetString("ports", "com3", "/dev/serial/by-id/adapter"));
    // With no program set yet, the stored entry is not found and the default for COM3 is used.
    EXPECT_EQ(SerialPortName(3), "/dev/ttyS2");
    SetSettingsProgram("Tvisual30");
    EXPECT_EQ(SerialPortName(3), "/dev/serial/by-id/adapter");
}

}  // namespace
}  // namespace tavo::platform
