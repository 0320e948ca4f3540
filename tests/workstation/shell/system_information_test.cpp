/*
 * Checks where the system information program is looked up in the settings, and how GetKeyValue
 * reads one of them. Each test starts with an empty temporary settings folder and a new store,
 * then adds settings step by step and asks again after each step.
 */
#include "workstation/shell/system_information.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace tavo::shell {
namespace {

class SystemInformationTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_sysinfo_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "tools");
        // Comes before the store is made, so that its settings belong to the temporary folder and
        // not to the user's own.
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
        store_ = std::make_unique<platform::SettingsStore>("Tvisual30");
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
    std::unique_ptr<platform::SettingsStore> store_;
};

TEST_F(SystemInformationTest, TheFirstPlaceWinsAndTheSecondNeedsTheProgramInItsFolder) {
    EXPECT_EQ(SystemInformationProgram(*store_), std::nullopt) << "nothing set: unavailable";

    const std::string folder = (dir_ / "tools").string();
    ASSERT_TRUE(store_->SetString(kSysInfoFolderSection, kSysInfoFolderValue, folder));
    EXPECT_EQ(SystemInformationProgram(*store_), std::nullopt) << "a folder without the program";
    ASSERT_TRUE(platform::WriteFileAtomic(folder + "/sysinfo", "#!/bin/sh\n"));
    EXPECT_EQ(SystemInformationProgram(*store_), folder + "/sysinfo");

    // The first place is taken as it stands, without asking the second.
    ASSERT_TRUE(store_->SetString("sysinfo", "PATH", "/usr/local/bin/sysview"));
    EXPECT_EQ(SystemInformationProgram(*store_), "/usr/local/bin/sysview");
}

// The variable starts with old text to show that a failed read clears it. Section and value names
// match whatever their case: what is stored under SysInfo and Path is found as SYSINFO and path.
TEST_F(SystemInformationTest, GetKeyValueEmptiesTheValueWhenItFails) {
    std::string value = "left over";
    EXPECT_FALSE(GetKeyValue(*store_, "SysInfo", "Path", value));
    EXPECT_EQ(value, "");
    ASSERT_TRUE(store_->SetString("SysInfo", "Path", "/bin/x"));
    EXPECT_TRUE(GetKeyValue(*store_, "SYSINFO", "path", value));
    EXPECT_EQ(value, "/bin/x");
}

}  // namespace
}  // namespace tavo::shell
