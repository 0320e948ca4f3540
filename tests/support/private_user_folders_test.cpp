// The private user folders every test program starts in.
#include "tests/support/private_user_folders.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/folders.h"
#include "platform/settings_store.h"

extern char** environ;

namespace tavo::testing_support {
namespace {

namespace fs = std::filesystem;

fs::path Env(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? fs::path(value) : fs::path();
}

fs::path PrivateRoot() { return Env("HOME").parent_path(); }

// The system's temporary folder: TMPDIR as the program was started, which
// the private folders have replaced since.
fs::path SystemTemporaryFolder() {
    std::ifstream start("/proc/self/environ", std::ios::binary);
    for (std::string entry; std::getline(start, entry, '\0');) {
        if (entry.starts_with("TMPDIR=") && entry.size() > 7) return entry.substr(7);
    }
    return "/tmp";
}

bool Inside(const fs::path& path, const fs::path& folder) {
    const std::string text = path.lexically_normal().string();
    const std::string prefix = folder.lexically_normal().string() + "/";
    return text.rfind(prefix, 0) == 0;
}

TEST(PrivateUserFolders, HomeXdgFoldersAndTheSystemFolderAllLieInOneFreshTemporaryFolder) {
    const fs::path root = PrivateRoot();
    EXPECT_EQ(root.parent_path(), SystemTemporaryFolder());
    EXPECT_TRUE(root.filename().string().starts_with("tavo-test-home-")) << root;
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "TMPDIR"}) {
        EXPECT_TRUE(Inside(Env(name), root)) << name << "=" << Env(name);
        EXPECT_TRUE(fs::is_directory(Env(name))) << name;
    }
    EXPECT_EQ(std::getenv("TAVO_SYSTEM_DIR"), nullptr);
    EXPECT_TRUE(Inside(platform::SettingsFolder(), Env("HOME")));
    EXPECT_TRUE(Inside(platform::SystemFolder(), Env("HOME")));
    struct stat info {};
    ASSERT_EQ(::stat(Env("XDG_RUNTIME_DIR").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The temporary folder the test and what it starts write into, with the
    // pictures drawn for a look unless a person asked to keep them.
    EXPECT_EQ(fs::temp_directory_path(), Env("TMPDIR"));
    if (std::getenv("TAVO_TEST_PICTURES") == nullptr) {
        const fs::path picture = PicturePath("look.png");
        std::ofstream(picture) << "a window";
        EXPECT_EQ(picture.parent_path(), Env("TMPDIR"));
    }
}

TEST(PrivateUserFolders, AForkedChildLeavesTheFolderAndTheProgramTakesItAlongWhenItEnds) {
    const pid_t child = ::fork();
    if (child == 0) std::exit(0);  // runs the exit handlers, as a simulator child would
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(fs::is_directory(Env("HOME"))) << "a child's exit removed the parent's home";

    // The program again, for the test above only, with a temporary folder
    // of ours: what it made there must be gone when it has ended.
    const fs::path temp = Env("HOME") / "tmp";
    fs::create_directories(temp);
    const std::string tmpdir = "TMPDIR=" + temp.string();
    std::vector<char*> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        if (!text.starts_with("TMPDIR=") && !text.starts_with("TAVO_TEST_PICTURES=")) environment.push_back(*entry);
    }
    environment.push_back(const_cast<char*>(tmpdir.c_str()));
    environment.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=PrivateUserFolders.HomeXdgFoldersAndTheSystemFolderAllLieInOneFreshTemporaryFolder";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t program = 0;
    ASSERT_EQ(::posix_spawn(&program, self.c_str(), nullptr, nullptr, argv, environment.data()), 0);
    int status = 0;
    ::waitpid(program, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "its folders were not in its temporary folder";
    EXPECT_TRUE(fs::is_empty(temp)) << fs::directory_iterator(temp)->path();
}

}  // namespace
}  // namespace tavo::testing_support
