/*
 * Checks the path helpers, which turn strings into strings, and the functions that find or create
 * folders on disk. The fixture steers SystemFolder through two environment variables that point
 * into a temporary folder. Both are unset afterwards, because the environment belongs to the whole
 * process and would reach later tests.
 */
#include "platform/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/settings_store.h"

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

// Only the separators change. A drive letter stays as an ordinary first name, and a path that
// already has slashes comes back as it was, so converting twice does no harm.
TEST(Folders, StoredPathsBecomeNativeOnce) {
    const std::pair<std::string, std::string> cases[] = {
        {"\\PC_TOOLS\\", "/PC_TOOLS/"},
        {"C:\\TAVO\\Prg\\uno.prg", "C:/TAVO/Prg/uno.prg"},
        {"/already/native", "/already/native"},
        {"", ""},
    };
    for (const auto& [stored, native] : cases) EXPECT_EQ(NativePath(stored), native) << stored;
}

TEST(Folders, JoinsWithExactlyOneSlash) {
    // Slashes are merged only at the seam: "/opt/tavo//" and "/PC_TOOLS/" keep the last slash of
    // the name. An empty folder adds none, since that would turn a relative name into one under
    // the root.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"/opt/tavo", "PC_TOOLS", "/opt/tavo/PC_TOOLS"},
        {"/opt/tavo/", "PC_TOOLS", "/opt/tavo/PC_TOOLS"},
        {"/opt/tavo//", "/PC_TOOLS/", "/opt/tavo/PC_TOOLS/"},
        {"/", "etc", "/etc"},
        {"", "Tvisual30.INI", "Tvisual30.INI"},
        {"rel", "a.ini", "rel/a.ini"},
    };
    for (const auto& [folder, name, joined] : cases) EXPECT_EQ(JoinPath(folder, name), joined) << folder << " + " << name;
}

TEST(Folders, ParentFolderDropsTheLastName) {
    // A file directly under the root gives "/" and a bare name gives ".", so the result still
    // names a folder in both cases.
    const std::pair<std::string, std::string> cases[] = {
        {"/home/tecnico/.config/QUENZA/TSEND.ini", "/home/tecnico/.config/QUENZA"},
        {"/Tvisual30.INI", "/"},
        {"Prg/uno.prg", "Prg"},
        {"uno.prg", "."},
    };
    for (const auto& [path, folder] : cases) EXPECT_EQ(ParentFolder(path), folder) << path;
}

TEST(Folders, ProgramFolderHoldsTheRunningProgram) {
    const std::string folder = ProgramFolder();
    EXPECT_NE(folder.back(), '/');
    // Ties the test to the name of its own executable, so renaming the test program means changing
    // this line and the next check.
    EXPECT_TRUE(fs::exists(fs::path(folder) / "tavo_platform_tests")) << folder;
    EXPECT_EQ(ProgramName("fallback"), "tavo_platform_tests");
}

class SystemFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavo-folders-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
    }
    void TearDown() override {
        ::unsetenv("TAVO_SYSTEM_DIR");
        ::unsetenv("XDG_CONFIG_HOME");
        fs::remove_all(root_);
    }
    fs::path root_;
};

TEST_F(SystemFolderTest, ComesFromTheEnvironmentAndIsCreated) {
    ::setenv("TAVO_SYSTEM_DIR", (root_ / "win" / "").c_str(), 1);
    // Joining "" left a slash at the end of the variable, and the result must come back without
    // it.
    EXPECT_EQ(SystemFolder(), (root_ / "win").string());
    EXPECT_TRUE(fs::is_directory(root_ / "win"));
}

TEST_F(SystemFolderTest, DefaultsToTheSettingsFolder) {
    ::unsetenv("TAVO_SYSTEM_DIR");
    ::setenv("XDG_CONFIG_HOME", root_.c_str(), 1);
    EXPECT_EQ(SystemFolder(), (root_ / "QUENZA").string());
    EXPECT_TRUE(fs::is_directory(root_ / "QUENZA"));
}

TEST_F(SystemFolderTest, EnsureFolderCreatesParentsAndReportsAFileInTheWay) {
    EXPECT_TRUE(EnsureFolder((root_ / "a/b/c").string()));
    EXPECT_TRUE(fs::is_directory(root_ / "a/b/c"));
    // A folder that is already there counts as success, so callers need not look first.
    EXPECT_TRUE(EnsureFolder((root_ / "a/b/c").string()));

    std::ofstream(root_ / "file") << "x";
    // A plain file cannot hold a subfolder, so the call must fail with a message that contains the
    // file's path.
    const Result r = EnsureFolder((root_ / "file/sub").string());
    EXPECT_FALSE(r);
    EXPECT_NE(r.key.find((root_ / "file").string()), std::string::npos) << r.key;
}

}  // namespace
}  // namespace tavo::platform
