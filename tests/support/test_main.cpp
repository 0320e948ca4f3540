// main() for tests without widgets: private user folders, then every test.
#include <gtest/gtest.h>

#include "tests/support/private_user_folders.h"

int main(int argc, char** argv) {
    tavo::testing_support::UsePrivateUserFolders();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
