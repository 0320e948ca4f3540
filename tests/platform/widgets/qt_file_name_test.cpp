// File names at the Qt boundary: the file system's bytes, not Windows-1252.
#include <gtest/gtest.h>

#include "platform/qt_text.h"

namespace tavo::platform {
namespace {

TEST(QtFileName, ShowsTheNameAsTheFileSystemSpellsItAndGivesBackTheSameBytes) {
    const std::string disk = "/home/t/Dep\xC3\xB3sito \xE2\x82\xAC.prg";
    const QString shown = FileNameToQt(disk);
    EXPECT_EQ(shown, QString::fromUtf8(disk.c_str()));
    EXPECT_NE(shown, ToQt(disk));  // read as Windows-1252 it would be garbled
    EXPECT_EQ(FileNameFromQt(shown), disk);
}

}  // namespace
}  // namespace tavo::platform
