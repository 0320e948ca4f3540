/*
 * Checks how program files are named, written, read and backed up. The naming tests compare plain
 * strings and need no file; the others work in a temporary folder of their own through the Path
 * and Bytes helpers. Files are prepared with platform::WriteFileAtomic and compared as raw bytes,
 * so line ends are seen as they are stored.
 */
#include "workstation/shell/program_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace tavo::shell {
namespace {

class ProgramFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process number and test name together keep tests apart, even when several processes run
        // them at once.
        dir_ = std::filesystem::temp_directory_path() /
               ("tavo_prg_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The last test takes the write permission from the folder; without giving it back,
        // remove_all could not delete the entries in it.
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
        std::filesystem::remove_all(dir_);
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The result of the read is not checked here, so a failed read shows up in the caller's
    // comparison.
    std::string Bytes(const std::string& name) const {
        std::string bytes;
        platform::ReadWholeFile(Path(name), bytes, platform::kSourceFileLimit);
        return bytes;
    }
    std::filesystem::path dir_;
};

// tm_mon counts from 0, so 11 is written as 12: month 12, day 14, minute 52 and second 48 give
// 12145248. Two times on one day that differ only in the hour therefore get the same name.
TEST_F(ProgramFilesTest, GeneratedNamesTakeMonthDayMinuteAndSecond) {
    std::tm at{};
    at.tm_mon = 11;  // December
    at.tm_mday = 14;
    at.tm_hour = 23;
    at.tm_min = 52;
    at.tm_sec = 48;
    EXPECT_EQ(GeneratedProgramPath("/opt/tavo/Prg", at), "/opt/tavo/Prg/12145248.PRG");
    at.tm_hour = 3;
    EXPECT_EQ(GeneratedProgramPath("/opt/tavo/Prg", at), "/opt/tavo/Prg/12145248.PRG") << "the hour is no part of it";
    EXPECT_EQ(ProgramsFolder("/opt/tavo"), "/opt/tavo/Prg");
}

// SaveTarget keeps a .prg ending in either case and appends .PRG to other names, so a.lst becomes
// a.lst.PRG. BackupPath replaces the ending instead, looking for the dot in the file name alone:
// the one in /p.old stays. IsProgramFileName goes by the last letters without asking for a dot, so
// xprg passes although SaveTarget still appends to it.
TEST_F(ProgramFilesTest, NamesOfSavesBackupsAndOpens) {
    struct Case {
        const char* path;
        const char* saved;
        const char* backup;
        bool opened;
    };
    const Case cases[] = {
        {"/p/a.prg", "/p/a.prg", "/p/a.BAK", true},
        {"/p/a.Prg", "/p/a.Prg", "/p/a.BAK", true},
        {"/p/a.lst", "/p/a.lst.PRG", "/p/a.BAK", true},
        {"/p/a.LST", "/p/a.LST.PRG", "/p/a.BAK", true},
        {"/p/a", "/p/a.PRG", "/p/a.BAK", false},
        {"/p.old/prog.prg", "/p.old/prog.prg", "/p.old/prog.BAK", true},
        {"/p.old/prog", "/p.old/prog.PRG", "/p.old/prog.BAK", false},
        {"/p/a.txt", "/p/a.txt.PRG", "/p/a.BAK", false},
        {"/p/xprg", "/p/xprg.PRG", "/p/xprg.BAK", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SaveTarget(c.path), c.saved) << c.path;
        EXPECT_EQ(BackupPath(c.path), c.backup) << c.path;
        EXPECT_EQ(IsProgramFileName(c.path), c.opened) << c.path;
    }
    EXPECT_EQ(FileNameOf("/p/q/a.PRG"), "a.PRG");
    EXPECT_EQ(FolderOf("/p/q/a.PRG"), "/p/q/");
    // The blanks that pad the controller name are dropped, and the folder's closing slash is not
    // doubled.
    EXPECT_EQ(ControllerProgramPath("/p/Prg/", "RIEGO   "), "/p/Prg/RIEGO.prg");
}

// In memory a line ends with LF alone. Reading turns CR LF, LF and a lone CR into it, so the four
// mixed lines come back alike; the byte C1 is written unchanged.
TEST_F(ProgramFilesTest, ProgramsAreWrittenWithCrLfAndReadWithEitherEnd) {
    ASSERT_TRUE(WriteProgram(Path("a.PRG"), "LD R1\nOUT \xC1\n").ok);
    EXPECT_EQ(Bytes("a.PRG"), "LD R1\r\nOUT \xC1\r\n");
    platform::WriteFileAtomic(Path("b.PRG"), "A\r\nB\nC\rD");
    std::string text;
    ASSERT_TRUE(ReadProgram(Path("b.PRG"), text).ok);
    EXPECT_EQ(text, "A\nB\nC\nD");
}

TEST_F(ProgramFilesTest, BackupCopiesTheProgramAndReplacesAnOldOne) {
    platform::WriteFileAtomic(Path("r.prg"), "NEW\r\n");
    platform::WriteFileAtomic(Path("r.BAK"), "OLD\r\n");
    ASSERT_TRUE(MakeBackup(Path("r.prg")).ok);
    EXPECT_EQ(Bytes("r.BAK"), "NEW\r\n");
}

TEST_F(ProgramFilesTest, FailuresNameThePathAndKeepWhatWasThere) {
    EXPECT_FALSE(MakeBackup(Path("absent.prg")).ok);
    std::string text = "kept";
    EXPECT_FALSE(ReadProgram(Path("absent.prg"), text).ok);
    // A failed read must leave the caller's text as it was, so an open that fails does not cost
    // the text already held.
    EXPECT_EQ(text, "kept");

    const platform::Result noFolder = WriteProgram(Path("gone/r.prg"), "NEW\n");
    EXPECT_FALSE(noFolder.ok);
    EXPECT_NE(noFolder.key.find("gone/r.prg"), std::string::npos) << noFolder.key;

    platform::WriteFileAtomic(Path("r.prg"), "OLD\r\n");
    if (::geteuid() == 0) return;  // root writes into read-only folders
    // The folder loses its write permission, not r.prg, so a write that needs a new entry beside
    // the old file fails. Read and execute remain, which lets Bytes check that the old content
    // survived.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    const platform::Result written = WriteProgram(Path("r.prg"), "NEW\n");
    EXPECT_FALSE(written.ok);
    EXPECT_NE(written.key.find("r.prg"), std::string::npos) << written.key;
    EXPECT_EQ(Bytes("r.prg"), "OLD\r\n");
}

}  // namespace
}  // namespace tavo::shell
