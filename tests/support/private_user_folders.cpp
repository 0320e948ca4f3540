#include "tests/support/private_user_folders.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace tavo::testing_support {
namespace {

std::string privateRoot;
pid_t owner = 0;

void RemovePrivateRoot() {
    // A forked child (a simulator, a death test) that exits normally must not
    // take the folder away from the test still running in the parent.
    if (privateRoot.empty() || ::getpid() != owner) return;
    std::error_code ignored;
    std::filesystem::remove_all(privateRoot, ignored);
}

}  // namespace

void UsePrivateUserFolders() {
    const std::filesystem::path temp = std::filesystem::temp_directory_path();
    std::string pattern = (temp / "tavo-test-home-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("tavo tests: cannot create a private home");
        std::exit(2);
    }
    privateRoot = pattern;
    owner = ::getpid();
    std::atexit(RemovePrivateRoot);

    const std::filesystem::path root = privateRoot;
    const std::pair<const char*, const char*> folders[] = {
        {"HOME", "home"},          {"XDG_CONFIG_HOME", "home/.config"}, {"XDG_DATA_HOME", "home/.local/share"},
        {"XDG_STATE_HOME", "home/.local/state"}, {"XDG_CACHE_HOME", "home/.cache"}, {"XDG_RUNTIME_DIR", "run"},
    };
    for (const auto& [variable, folder] : folders) {
        const std::filesystem::path path = root / folder;
        std::filesystem::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    }
    // Qt insists on a runtime folder only its user can enter.
    ::chmod((root / "run").c_str(), 0700);
    // What a test writes to the temporary folder, or a program it starts,
    // is its own too and goes with the rest.
    std::filesystem::create_directories(root / "tmp");
    ::setenv("TMPDIR", (root / "tmp").c_str(), 1);
    ::unsetenv("TAVO_SYSTEM_DIR");
}

std::string PicturePath(const std::string& name) {
    const char* kept = std::getenv("TAVO_TEST_PICTURES");
    const std::filesystem::path folder =
        kept != nullptr && *kept != '\0' ? std::filesystem::path(kept) : std::filesystem::temp_directory_path();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return (folder / name).string();
}

}  // namespace tavo::testing_support
