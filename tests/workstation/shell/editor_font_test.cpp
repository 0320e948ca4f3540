/*
 * Checks how the editor font is read, stepped and stored. Sizes stay between 6 and 18, with 8 as
 * the default. ReadFontSize turns stored text into a size, FontSizeText does the reverse without
 * regard to the locale, and StepFontSize gives the next size or nothing at a limit. The last test
 * takes a whole font through the settings store and back.
 */
#include "workstation/shell/editor_font.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace tavo::shell {
namespace {

TEST(EditorFontTest, StoredSizesReadByTheirLeadingNumberWithinTheLimits) {
    struct Case {
        const char* stored;
        double size;
    };
    // A comma ends the number, so "9,5" reads as 9. Sizes outside the range move to the nearer
    // limit (30 to 18, -4 to 6), but text without a number gives the default 8. Decimals are
    // rounded to four: 10.12345 becomes 10.1235.
    const Case cases[] = {{"8", 8},   {"9.5", 9.5}, {"9,5", 9},  {" 12 ", 12}, {"30", 18},
                          {"2", 6},   {"", 8},      {"abc", 8},  {"10.12345", 10.1235}, {"-4", 6}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadFontSize(c.stored), c.size) << c.stored;
}

TEST(EditorFontTest, SizesAreWrittenWithAPointWhateverTheLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the string behind the
    // pointer.
    const std::string restore = previous ? previous : "C";
    // A comma locale where the machine has one; the text must not follow it.
    for (const char* comma : {"de_DE.UTF-8", "es_ES.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_NUMERIC, comma)) break;
    }
    EXPECT_EQ(FontSizeText(9.5), "9.5");
    EXPECT_EQ(FontSizeText(10), "10");
    EXPECT_EQ(FontSizeText(10.12345), "10.1235");
    EXPECT_DOUBLE_EQ(ReadFontSize(FontSizeText(9.5)), 9.5);
    // The locale applies to the whole process, so the tests that follow would otherwise run with a
    // comma.
    std::setlocale(LC_NUMERIC, restore.c_str());
}

TEST(EditorFontTest, StepsGoOnePointAndStopAtTheLimits) {
    struct Case {
        double size;
        int direction;
        std::optional<double> result;
    };
    // A step that would pass a limit stops on it: 6.5 goes down to 6, not 5.5. Standing on the
    // limit already gives no value, which differs from returning the same size.
    const Case cases[] = {{10, 1, 11},           {10, -1, 9},           {9.5, -1, 8.5},
                          {6.5, -1, 6},          {17.5, 1, 18},         {6, -1, std::nullopt},
                          {18, 1, std::nullopt}, {18, -1, 17},          {6, 1, 7}};
    for (const Case& c : cases) EXPECT_EQ(StepFontSize(c.size, c.direction), c.result) << c.size << " " << c.direction;
}

TEST(EditorFontTest, FontRoundTripsThroughTheSettings) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("tavo_font_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Must come before the store is created, so that the test works in its own folder.
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    platform::SettingsStore settings("Tvisual30");
    const EditorFont defaults = ReadEditorFont(settings);
    EXPECT_EQ(defaults.name, "Fixedsys");
    EXPECT_DOUBLE_EQ(defaults.size, 8);
    EXPECT_FALSE(defaults.bold);

    ASSERT_TRUE(SaveEditorFont(settings, {"DejaVu Sans Mono", 9.5, true, false}).ok);
    EXPECT_EQ(settings.GetString("Editor", "TamanyFont"), "9.5");
    // A true flag is stored as -1 and a false one as 0.
    EXPECT_EQ(settings.GetString("Editor", "NegretaFont"), "-1");
    EXPECT_EQ(settings.GetString("Editor", "ItalicaFont"), "0");
    // Changes the size alone; the name and the bold flag read back below must still be those saved
    // before.
    ASSERT_TRUE(SaveFontSize(settings, 11).ok);
    // A second store shows that the values reached the file and not just the memory of the first
    // one.
    platform::SettingsStore again("Tvisual30");
    const EditorFont read = ReadEditorFont(again);
    EXPECT_EQ(read.name, "DejaVu Sans Mono");
    EXPECT_DOUBLE_EQ(read.size, 11);
    EXPECT_TRUE(read.bold);
    EXPECT_FALSE(read.italic);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tavo::shell
