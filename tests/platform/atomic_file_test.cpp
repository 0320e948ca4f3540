/*
 * Tests atomic writing, limited reading and line splitting against the real file system. Each file
 * test works in a fresh temporary folder and checks the result together with what is left on disk.
 * Listing the folder is what shows that no temporary file stays behind after success or failure.
 * Some tests change settings of the whole process and put them back before their assertions, as a
 * failed ASSERT leaves the test at once.
 */
#include "platform/atomic_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

class AtomicFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavo-atomic-XXXXXX").string();
        // mkdtemp writes the generated name over the XXXXXX, so it needs the string's own writable
        // buffer.
        folder_ = ::mkdtemp(pattern.data());
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }

    // Reads through a plain stream, not ReadWholeFile, so that checks of the writer do not depend
    // on the reader. A missing file reads as empty.
    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        // The directory iterator gives no fixed order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path folder_;
};

TEST_F(AtomicFileTest, WritesBytesUnchangedAndReadsThemBack) {
    // The explicit length 2 keeps the zero byte, at which a plain literal would end when made into
    // a string. Together with CR LF and bytes above 0x7F it would show up text translation or a
    // stop at NUL.
    const std::string bytes = "[General]\r\nLast=C:\\PRG\\\xE9t\xE9.prg\r\n" + std::string("\0\xFF", 2);
    ASSERT_TRUE(WriteFileAtomic(PathOf("a.ini"), bytes));
    std::string read;
    ASSERT_TRUE(ReadWholeFile(PathOf("a.ini"), read, kSettingsFileLimit));
    EXPECT_EQ(read, bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.ini"});
}

TEST_F(AtomicFileTest, ReplacingAFileKeepsItsPermissions) {
    const auto path = PathOf("kept.ini");
    ASSERT_TRUE(WriteFileAtomic(path, "old"));
    // 0640 differs from the 0644 a new file gets under the common umask 022, so finding it
    // afterwards means the old mode was carried over.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(path, "new"));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(Contents(path), "new");
}

TEST_F(AtomicFileTest, NewFileGetsTheUsualPermissionsNotThoseOfATemporaryFile) {
    // The umask is fixed so that the expected mode is known: 0666 without 022 is 0644. A file from
    // mkstemp has 0600, and that mode must not reach the target.
    const mode_t previous = ::umask(022);
    const auto result = WriteFileAtomic(PathOf("new.ini"), "x");
    ::umask(previous);
    ASSERT_TRUE(result);
    struct stat info {};
    ASSERT_EQ(::stat(PathOf("new.ini").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u);
}

TEST_F(AtomicFileTest, WritingThroughALinkReplacesTheFileItNames) {
    ASSERT_TRUE(WriteFileAtomic(PathOf("real.ini"), "old"));
    fs::create_symlink(PathOf("real.ini"), PathOf("link.ini"));
    // A rename onto the link's own path would replace the link by a file and leave real.ini old;
    // the two checks below rule out both.
    ASSERT_TRUE(WriteFileAtomic(PathOf("link.ini"), "new"));
    EXPECT_TRUE(fs::is_symlink(PathOf("link.ini")));
    EXPECT_EQ(Contents(PathOf("real.ini")), "new");
}

TEST_F(AtomicFileTest, FailureInAMissingFolderNamesThePath) {
    const auto path = PathOf("no-such-folder/a.ini");
    const Result r = WriteFileAtomic(path, "x");
    ASSERT_FALSE(r);
    // The message has to carry both the path and the system's reason, while detail holds the path
    // alone.
    EXPECT_NE(r.key.find(path), std::string::npos) << r.key;
    EXPECT_NE(r.key.find("No such file or directory"), std::string::npos) << r.key;
    EXPECT_EQ(r.detail, path);
}

TEST_F(AtomicFileTest, FailedRenameLeavesTheTargetAndNoTemporaryFile) {
    // A folder stands where the file should go: everything works up to the rename.
    fs::create_directory(PathOf("target"));
    std::ofstream(PathOf("target/inside")) << "kept";
    const Result r = WriteFileAtomic(PathOf("target"), "x");
    ASSERT_FALSE(r);
    EXPECT_NE(r.key.find(PathOf("target")), std::string::npos) << r.key;
    // Only the folder itself may remain, which shows that the temporary file was removed after the
    // failed rename.
    EXPECT_EQ(Entries(), std::vector<std::string>{"target"});
    EXPECT_EQ(Contents(PathOf("target/inside")), "kept");
}

TEST_F(AtomicFileTest, WriteFailingHalfwayLeavesTheOldFileWhole) {
    const auto path = PathOf("Tvisual30.INI");
    // These 18 bytes have to be written before the limit of 8 is in force.
    ASSERT_TRUE(WriteFileAtomic(path, "[IDIOMA]\r\nES.lng\r\n"));
    // A file size limit makes the write itself fail after the temporary
    // file exists, as a full disk would.
    rlimit previous {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previous), 0);
    // By default SIGXFSZ ends the process. It is ignored before the limit is lowered, so that the
    // oversized write returns an error instead.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = previous;
    // Only the soft limit is lowered; the hard one stays, so the process may raise it again
    // without privileges.
    small.rlim_cur = 8;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Result r = WriteFileAtomic(path, std::string(4096, 'x'));
    ::setrlimit(RLIMIT_FSIZE, &previous);
    // Limit and handler are both restored before the first assertion, since a failure would
    // otherwise leave later tests, and any report file, under the limit.
    std::signal(SIGXFSZ, previousHandler);

    ASSERT_FALSE(r);
    EXPECT_NE(r.key.find(path), std::string::npos) << r.key;
    EXPECT_EQ(Contents(path), "[IDIOMA]\r\nES.lng\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"Tvisual30.INI"});
}

TEST_F(AtomicFileTest, ReadingAMissingFileFailsWithItsNameAndTheSystemCode) {
    // The starting text shows that a failed read leaves the caller's string alone.
    std::string bytes = "untouched";
    const Result r = ReadWholeFile(PathOf("missing.ini"), bytes, kSettingsFileLimit);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.errorNumber, ENOENT);
    EXPECT_NE(r.key.find(PathOf("missing.ini")), std::string::npos);
    EXPECT_EQ(bytes, "untouched");
}

// Every reader of the system's files goes through here: what is not a
// regular file of a sane size is refused at once, never waited on or read.
TEST_F(AtomicFileTest, ReadsOnlyRegularFilesUpToTheLimit) {
    constexpr std::size_t kLimit = 10;
    // The limit is inclusive: a file of 10 bytes is read, one of 11 is refused.
    ASSERT_TRUE(WriteFileAtomic(PathOf("full"), std::string(kLimit, 'x')));
    ASSERT_TRUE(WriteFileAtomic(PathOf("over"), std::string(kLimit + 1, 'x')));
    ASSERT_EQ(::mkfifo(PathOf("fifo").c_str(), 0600), 0);  // no writer: a plain open would wait for ever
    fs::create_directory(PathOf("folder"));
    fs::create_symlink(PathOf("full"), PathOf("link-to-full"));
    fs::create_symlink(PathOf("fifo"), PathOf("link-to-fifo"));
    struct Case {
        std::string path;
        bool ok;
        int errorNumber;
    };
    // Links are judged by what they lead to. Too large a file and a folder have their own codes,
    // EFBIG and EISDIR; pipes and devices share EINVAL. /dev/zero would never end and /dev/null
    // would pass as an empty file if either were simply read.
    const Case cases[] = {
        {PathOf("full"), true, 0},
        {PathOf("link-to-full"), true, 0},
        {PathOf("over"), false, EFBIG},
        {PathOf("folder"), false, EISDIR},
        {PathOf("fifo"), false, EINVAL},
        {PathOf("link-to-fifo"), false, EINVAL},
        {"/dev/zero", false, EINVAL},
        {"/dev/null", false, EINVAL},
    };
    for (const Case& c : cases) {
        std::string bytes = "untouched";
        const Result r = ReadWholeFile(c.path, bytes, kLimit);
        EXPECT_EQ(static_cast<bool>(r), c.ok) << c.path;
        EXPECT_EQ(r.errorNumber, c.errorNumber) << c.path;
        EXPECT_EQ(bytes, c.ok ? std::string(kLimit, 'x') : "untouched") << c.path;
        if (!c.ok) {
            EXPECT_NE(r.key.find(c.path), std::string::npos) << r.key;
        }
    }
}

TEST(SplitLines, SplitsAtCrLfOrLf) {
    using Lines = std::vector<std::string>;
    // A line end closes a line and does not open another: "a\n" is one line, "\n" one empty line,
    // and empty text has none. Just one CR before the LF belongs to the line end, so "a\r\r\n"
    // keeps the first.
    const std::pair<std::string, Lines> cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb\r\nc\n", {"a", "b", "c"}},
        {"\r\n\r\n", {"", ""}},
        {"\n", {""}},
        {"a\rb\r\n", {"a\rb"}},    // a lone CR is no line end
        {"a\r\r\n", {"a\r"}},
    };
    for (const auto& [text, lines] : cases) EXPECT_EQ(SplitLines(text), lines) << testing::PrintToString(text);
}

}  // namespace
}  // namespace tavo::platform
