// File names between the file system's UTF-8 and the system's Windows-1252
// texts (the Qt side is in widgets/qt_file_name_test.cpp).
#include "platform/file_name_text.h"

#include <gtest/gtest.h>

namespace tavo::platform {
namespace {

TEST(FileNameText, NamesOnDiskBecomeWindows1252WithQuestionMarksForWhatItLacks) {
    struct Case {
        const char* disk;
        const char* text;
    };
    const Case cases[] = {
        {"/home/t/Dep\xC3\xB3sito.prg", "/home/t/Dep\xF3sito.prg"},
        {"\xC3\x91" "ANDU\xE2\x82\xAC.inc", "\xD1" "ANDU\x80.inc"},  // Ñ and the euro sign
        {"Wa\xC5\x82.prg", "Wa?.prg"},                               // ł is not in the code page
        {"old\xF3.prg", "old?.prg"},                                  // a byte that is no UTF-8
        {"plain.prg", "plain.prg"},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameText(c.disk), c.text) << c.disk;
}

TEST(FileNameText, NamesHeldInFilesTakeTheFileSystemsSpellingAndComeBack) {
    EXPECT_EQ(FileSystemName("Tabla_\xF1.inc"), "Tabla_\xC3\xB1.inc");
    EXPECT_EQ(FileNameText(FileSystemName("Tabla_\xF1.inc")), "Tabla_\xF1.inc");
}

}  // namespace
}  // namespace tavo::platform
