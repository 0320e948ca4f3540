/*
 * Tests the file of named window sets on three levels: functions that work on a vector of lines,
 * the same edits carried through a file on disk, and the parsing of one window line. In memory a
 * set is a bracketed header plus the lines up to the next header, and a bool out-parameter tells
 * whether it was found or created. On disk a test reads lines, edits them and writes them back,
 * then compares raw bytes. The last test lets several processes change one file together and
 * counts the sets that survive.
 */
#include "workstation/monitor/window_set_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/atomic_file.h"
#include "tests/support/programs_at_once.h"
#include "workstation/monitor/window_set_line.h"

namespace tavo::monitor {
namespace {

using Lines = std::vector<std::string>;

// The sets differ on purpose: LINEA1 closes with an empty line, Horno runs straight into the next
// header, Vacia has no lines and Ultima ends the file. The tests address these lines by index, so
// inserting one here shifts the expectations: 0, 3, 5 and 6 are headers, 1, 4 and 7 windows, 2 the
// empty line.
const Lines kFile{"[LINEA1]", "36|P01|T0|L0|H2000|W2000|REG_RELAYS-0-15|S|Reles|PRG-/|E2P-N|/|N", "",
                  "[Horno]", "72|P02|T0|L0|H2000|W2000|TIM-400-407|N|Tiempos|PRG-HORNO|E2P-N|/|N",
                  "[Vacia]", "[Ultima]", "36|P03|T10|L20|H30|W40|REG_FLOATS-0-3|S|F|PRG-/|E2P-S|/|N"};

TEST(WindowSetFileTest, ListsTheSetsAndFindsThemWhateverTheCase) {
    EXPECT_EQ(SetNames(kFile), (Lines{"LINEA1", "Horno", "Vacia", "Ultima"}));
    bool found = false;
    // The empty line that closes LINEA1 is not handed out as part of the set.
    EXPECT_EQ(SetLines(kFile, "linea1", found), (Lines{kFile[1]}));
    EXPECT_TRUE(found);
    // An empty result alone is ambiguous; the flag is what tells a set without windows from a set
    // that does not exist.
    EXPECT_TRUE(SetLines(kFile, "vacia", found).empty());
    EXPECT_TRUE(found);
    // The flag is still true from the call before, so the check after this one shows that a miss
    // really writes false.
    SetLines(kFile, "Nueva", found);
    EXPECT_FALSE(found);
    EXPECT_FALSE(IsSetHeader("[Horno] ", "Horno"));
}

TEST(WindowSetFileTest, SavingOverASetKeepsEveryOtherLine) {
    // Starts as true so that the check below can only pass if WithSet writes the flag itself.
    bool created = true;
    const Lines set{"NEW1", "NEW2"};
    // The header keeps the spelling of the file although "linea1" was asked for. The old window
    // and its empty line give way to the new windows and one empty line.
    EXPECT_EQ(WithSet(kFile, "linea1", set, created),
              (Lines{"[LINEA1]", "NEW1", "NEW2", "", "[Horno]", kFile[4], "[Vacia]", "[Ultima]", kFile[7]}));
    EXPECT_FALSE(created);
    // A header directly followed by another header, and the last set.
    EXPECT_EQ(WithSet(kFile, "VACIA", set, created),
              (Lines{kFile[0], kFile[1], "", "[Horno]", kFile[4], "[Vacia]", "NEW1", "NEW2", "", "[Ultima]", kFile[7]}));
    EXPECT_EQ(WithSet(kFile, "Ultima", set, created),
              (Lines{kFile[0], kFile[1], "", "[Horno]", kFile[4], "[Vacia]", "[Ultima]", "NEW1", "NEW2", ""}));
    // A new set goes at the end after an empty line, its header as typed.
    Lines expected = kFile;
    // The last line of kFile is a window, so an empty line goes in before the new header. None
    // follows the new set here; the end of the file is settled when it is written.
    expected.insert(expected.end(), {"", "[Nueva]", "NEW1"});
    EXPECT_EQ(WithSet(kFile, "Nueva", {"NEW1"}, created), expected);
    EXPECT_TRUE(created);
}

TEST(WindowSetFileTest, DeletingASetKeepsTheNextOneWhole) {
    // The empty line belongs to the deleted set: indexes 0 to 2 go together and the result starts
    // at the next header.
    EXPECT_EQ(WithoutSet(kFile, "LINEA1"), (Lines{"[Horno]", kFile[4], "[Vacia]", "[Ultima]", kFile[7]}));
    EXPECT_EQ(WithoutSet(kFile, "ultima"), (Lines{kFile[0], kFile[1], kFile[2], "[Horno]", kFile[4], "[Vacia]"}));
    // An unknown name is no error; the lines come back unchanged.
    EXPECT_EQ(WithoutSet(kFile, "Otra"), kFile);
}

// Gives each test a folder named after the process and the test, so that test programs running
// side by side do not share a file. The set file itself is not created here, which the
// missing-file test depends on.
class WindowSetDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("tavo_sets_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
        path_ = (dir_ / "TvisualDef.INI").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Returns the content with its line ends, which a comparison of the lines from ReadSetFile
    // would not show.
    std::string Bytes() {
        std::string bytes;
        platform::ReadWholeFile(path_, bytes, platform::kSettingsFileLimit);
        return bytes;
    }
    std::filesystem::path dir_;
    std::string path_;
};

TEST_F(WindowSetDiskTest, WritesCrLfLinesAndOneClosingEmptyLine) {
    // Two empty elements at the end become a single empty line in the file.
    ASSERT_TRUE(WriteSetFile(path_, {"[A]", "x|y", "", ""}));
    EXPECT_EQ(Bytes(), "[A]\r\nx|y\r\n\r\n");
    // Saving the same set again leaves the file byte for byte as it was.
    Lines lines;
    ASSERT_TRUE(ReadSetFile(path_, lines, false));
    bool created = false;
    ASSERT_TRUE(WriteSetFile(path_, WithSet(lines, "a", {"x|y"}, created)));
    EXPECT_EQ(Bytes(), "[A]\r\nx|y\r\n\r\n");
}

TEST_F(WindowSetDiskTest, DeletingWritesBackTheKeptLinesAsTheyStand) {
    // The cases vary what stands at the end of the file. With KeptLines no empty line is added
    // (first case) and none is dropped (second case); in the third, the empty line that closed [B]
    // becomes the end of the file.
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {"[A]\r\na\r\n\r\n[B]\r\nb\r\n", "[B]\r\nb\r\n"},
        {"[A]\r\na\r\n\r\n[B]\r\nb\r\n\r\n", "[B]\r\nb\r\n\r\n"},
        {"[B]\r\nb\r\n\r\n[A]\r\na\r\n", "[B]\r\nb\r\n\r\n"},
    };
    for (const Case& c : cases) {
        // Writes the exact bytes, since WriteSetFile would apply its own rule to the end of the
        // file.
        ASSERT_TRUE(platform::WriteFileAtomic(path_, c.before));
        Lines lines;
        ASSERT_TRUE(ReadSetFile(path_, lines, false));
        ASSERT_TRUE(WriteSetFile(path_, WithoutSet(lines, "a"), SetFileEnd::KeptLines));
        EXPECT_EQ(Bytes(), c.after) << c.before;
    }
}

TEST_F(WindowSetDiskTest, AMissingFileIsEmptyOnlyWhereASaveMayCreateIt) {
    // The leftover element shows that reading a missing file empties the vector instead of leaving
    // the old lines in it.
    Lines lines{"stale"};
    EXPECT_TRUE(ReadSetFile(path_, lines, true));
    EXPECT_TRUE(lines.empty());
    const platform::Result missing = ReadSetFile(path_, lines, false);
    EXPECT_FALSE(missing);
    EXPECT_EQ(missing.errorNumber, 53);
}

TEST(WindowSetLineTest, ReadsAndWritesTheThirteenFields) {
    // The fields are separated by "|". Prefixes such as P, T or PRG- are stripped when parsing and
    // put back when formatting, and REG_INTEGERS-16-23 splits into type, first and last. The minus
    // in L-30 is a sign, not a separator.
    const std::string text = "36|P07|T120|L-30|H2000|W3000|REG_INTEGERS-16-23|N|Nivel depósito|PRG-PLANTA|E2P-S|8-8|S";
    const auto line = ParseWindowSetLine(text);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->modelCode, "36");
    EXPECT_EQ(line->peripheral, "07");
    EXPECT_EQ(line->top, 120);
    EXPECT_EQ(line->left, -30);
    EXPECT_EQ(line->height, 2000);
    EXPECT_EQ(line->width, 3000);
    EXPECT_EQ(line->registerType, "REG_INTEGERS");
    EXPECT_EQ(line->first, 16);
    EXPECT_EQ(line->last, 23);
    EXPECT_FALSE(line->polled);
    EXPECT_EQ(line->caption, "Nivel depósito");
    EXPECT_EQ(line->programName, "PLANTA");
    EXPECT_TRUE(line->refreshByClick);
    EXPECT_EQ(line->cardDescriptor, "8-8");
    EXPECT_TRUE(line->auxVisible);
    EXPECT_EQ(FormatWindowSetLine(*line), text);

    // Formatting normalises, so this line does not come back as it was: "s" becomes S, "E2P-s"
    // becomes E2P-N and the final "n" becomes N. A "/" stands for an empty program name or card
    // descriptor.
    const auto plain = ParseWindowSetLine("36|P01|T0|L0|H2000|W2000|TIM-0-7|s|T|PRG-/|E2P-s|/|n");
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->polled);
    EXPECT_FALSE(plain->refreshByClick) << "only a capital S makes a refresh-by-click window";
    EXPECT_EQ(plain->programName, "");
    EXPECT_EQ(plain->cardDescriptor, "");
    EXPECT_EQ(FormatWindowSetLine(*plain), "36|P01|T0|L0|H2000|W2000|TIM-0-7|S|T|PRG-/|E2P-N|/|N");
}

TEST(WindowSetLineTest, RefusesLinesWhoseNumbersAreNotNumbers) {
    // Each text spoils one place of an otherwise complete line, and that is enough to refuse the
    // whole line; no partly filled result is returned.
    for (const char* text : {"36|P01|T0|L0|H2000|W2000|TIM-0-7|S|T|PRG-/|E2P-N|/",     // 12 fields
                             "36|P01|Tx|L0|H2000|W2000|TIM-0-7|S|T|PRG-/|E2P-N|/|N",   // top
                             "36|P01|T0|L0|2000|W2000|TIM-0-7|S|T|PRG-/|E2P-N|/|N",    // no H
                             "36|P01|T0|L0|H2000|W2000|TIM-a-7|S|T|PRG-/|E2P-N|/|N",   // first
                             "36|P01|T0|L0|H2000|W2000|TIM-0|S|T|PRG-/|E2P-N|/|N"}) {  // no last
        EXPECT_FALSE(ParseWindowSetLine(text)) << text;
    }
}

// Two workstations of one user saving sets into the same file at once.
TEST_F(WindowSetDiskTest, WorkstationsSavingAtOnceLoseNoSet) {
    // 3 writers with 60 sets each make 180, plus the [Planta1] written beforehand: 181 names are
    // expected. Each save reads, changes and rewrites the whole file, so two overlapping saves
    // without mutual exclusion would drop a set.
    constexpr int kWriters = 3;
    constexpr int kSetsEach = 60;
    ASSERT_TRUE(WriteSetFile(path_, {"[Planta1]", "36|P01|T0|L0|H2000|W2000|REG_RELAYS-0-15|S|R|PRG-/|E2P-N|/|N"}));
    std::vector<std::vector<std::string>> writers;
    for (int w = 0; w < kWriters; ++w) {
        // The arguments follow the writer's usage: file, prefix, count. Writer 0 gets the prefix
        // W0S and saves W0S0 to W0S59, so no two writers touch the same set.
        writers.push_back({WINDOW_SET_WRITER_PATH, path_, std::string("W").append(std::to_string(w)).append("S"), std::to_string(kSetsEach)});
    }
    // One exit code per program. A writer that fails to save returns 1, so zeros show that each
    // save was reported as successful before the file is examined.
    EXPECT_EQ(testing_support::RunProgramsAtOnce(writers), std::vector<int>(kWriters, 0));
    Lines lines;
    ASSERT_TRUE(ReadSetFile(path_, lines, false));
    const Lines names = SetNames(lines);
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kWriters * kSetsEach + 1));
    for (int w = 0; w < kWriters; ++w) {
        for (int s = 0; s < kSetsEach; ++s) {
            const std::string name = std::string("W").append(std::to_string(w)).append("S").append(std::to_string(s));
            bool found = false;
            const Lines set = SetLines(lines, name, found);
            EXPECT_TRUE(found) << name;
            EXPECT_EQ(set.size(), 1u) << name;
        }
    }
    bool found = false;
    // The set that was there before the writers started must also come through their rewrites with
    // its one window.
    EXPECT_EQ(SetLines(lines, "Planta1", found).size(), 1u);
}

}  // namespace
}  // namespace tavo::monitor
