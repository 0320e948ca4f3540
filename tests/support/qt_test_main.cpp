// main() for tests that drive real widgets: private user folders, then one
// QApplication for the whole program, on the offscreen platform unless the
// caller chose another.
#include <QApplication>
#include <gtest/gtest.h>
#include <cstdlib>

#include "tests/support/private_user_folders.h"

int main(int argc, char** argv) {
    tavo::testing_support::UsePrivateUserFolders();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
