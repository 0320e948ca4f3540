/*
 * Tests the list of the four most recently used programs, which is kept in the settings store.
 * RecentPrograms both reads and updates: an empty path just returns the list, while another path
 * moves to the front and the list is stored. The fixture redirects the settings folder first, and
 * the tests create their SettingsStore after that.
 */
#include "workstation/core/recent_programs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace tavo::core {
namespace {

// Each test gets its own settings folder.
class RecentProgramsTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() / ("tavo_recent_" + std::to_string(::getpid()));
        // The folder name holds the process number but not the test name, so whatever is left
        // under that name is cleared first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(RecentProgramsTest, KeepsTheFourMostRecentEachOnce) {
    platform::SettingsStore settings("Tvisual30");
    EXPECT_EQ(RecentPrograms(settings, ""), (RecentProgramList{"", "", "", ""}));
    RecentPrograms(settings, "/prg/A.PRG");
    RecentPrograms(settings, "/prg/B.PRG");
    EXPECT_EQ(RecentPrograms(settings, "/prg/A.PRG"), (RecentProgramList{"/prg/A.PRG", "/prg/B.PRG", "", ""}));
    // The list was A, B. Adding C, D and E gives E, D, C, A, and B drops out as the fifth.
    for (const char* p : {"/prg/C.PRG", "/prg/D.PRG", "/prg/E.PRG"}) RecentPrograms(settings, p);
    EXPECT_EQ(RecentPrograms(settings, ""),
              (RecentProgramList{"/prg/E.PRG", "/prg/D.PRG", "/prg/C.PRG", "/prg/A.PRG"}));
    EXPECT_EQ(RecentPrograms(settings, "/prg/a.prg")[0], "/prg/a.prg") << "case counts";

    // Stored for the next run.
    platform::SettingsStore reread("Tvisual30");
    // The list is now a.prg, E, D, C, and its second place is stored under PRG2.
    EXPECT_EQ(reread.GetString("General", "PRG2"), "/prg/E.PRG");
}

TEST_F(RecentProgramsTest, TheProgramAlreadyOnTopChangesNothing) {
    platform::SettingsStore settings("Tvisual30");
    RecentPrograms(settings, "/prg/A.PRG");
    // With the file gone, a write by the next call would show as a new file.
    std::filesystem::remove(settings.Path());
    RecentPrograms(settings, "/prg/A.PRG");
    EXPECT_FALSE(std::filesystem::exists(settings.Path())) << "nothing was written";
}

}  // namespace
}  // namespace tavo::core
