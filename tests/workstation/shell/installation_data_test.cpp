/*
 * Checks that InstallMissingData copies a shipped data file into the system folder where it is
 * absent and leaves one that is already there. The single test builds both folders under a
 * temporary one, runs the copy, reads the results back, then takes the source away and expects a
 * failure.
 */
#include "workstation/shell/installation_data.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace tavo::shell {
namespace {

TEST(InstallationDataTest, InstallsOnlyWhatTheUserDoesNotHaveYet) {
    const auto dir = std::filesystem::temp_directory_path() / ("tavo_install_" + std::to_string(::getpid()));
    const auto from = dir / "bin";
    const auto to = dir / "system";
    std::filesystem::create_directories(from);
    std::filesystem::create_directories(to);
    platform::WriteFileAtomic((from / "Tvisual30.INI").string(), "shipped ini");
    platform::WriteFileAtomic((from / "TvisualDef.INI").string(), "shipped sets");
    // TvisualDef.INI exists on both sides with different bytes, so the read below tells a kept
    // file from an overwritten one.
    platform::WriteFileAtomic((to / "TvisualDef.INI").string(), "the user's sets");

    ASSERT_TRUE(InstallMissingData(from.string(), to.string(), SystemDataFiles()));
    std::string bytes;
    platform::ReadWholeFile((to / "Tvisual30.INI").string(), bytes, platform::kSettingsFileLimit);
    EXPECT_EQ(bytes, "shipped ini");
    platform::ReadWholeFile((to / "TvisualDef.INI").string(), bytes, platform::kSettingsFileLimit);
    EXPECT_EQ(bytes, "the user's sets");

    // Nothing shipped to install is a failure naming the file.
    std::filesystem::remove(to / "Tvisual30.INI");
    // Tvisual30.INI is now absent from both folders while TvisualDef.INI is still in both, so the
    // former makes the call fail.
    std::filesystem::remove(from / "Tvisual30.INI");
    EXPECT_FALSE(InstallMissingData(from.string(), to.string(), SystemDataFiles()));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tavo::shell
