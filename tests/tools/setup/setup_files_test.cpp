/*
 * Setup files are written to a scratch folder on the real disk, then loaded and saved through
 * ReadSetupFile and WriteSetupFile, which work on one shared SetupState. Message boxes never open:
 * a handler installed for the length of each test records their text in shown_ and replies with
 * answer_. A test therefore sets answer_ before the call and compares shown_ after it. The last
 * test needs none of this, as it checks only path and list handling in memory.
 */
#include "tools/setup/setup_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/message_box.h"
#include "tests/tools/setup/setup_test_support.h"

namespace tavo::setup {
namespace {

namespace fs = std::filesystem;

class SetupFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(messages_.Loaded());
        // The process number keeps test programs that run at the same time out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("tavo_setup_files_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The handler captures this fixture, so TearDown has to put the previous one back before
        // the fixture is destroyed.
        previous_ = platform::SetMessageHandler([this](const platform::MessageRequest& r) {
            shown_.push_back(r.text);
            return answer_;
        });
    }
    void TearDown() override {
        platform::SetMessageHandler(previous_);
        fs::remove_all(dir_);
    }
    std::string Path(const char* name) const { return (dir_ / name).string(); }
    // A failed ASSERT marks the test as failed but returns only from this helper, not from the
    // test that called it.
    void Write(const char* name, const std::string& bytes) { ASSERT_TRUE(platform::WriteFileAtomic(Path(name), bytes)); }

    SetupMessages messages_;
    fs::path dir_;
    platform::MessageHandler previous_;
    std::vector<std::string> shown_;
    platform::MsgAnswer answer_ = platform::MsgAnswer::Yes;
    SetupState state_;
};

// Four version digits, then four counts of two bytes, high byte first: 2, 4, 0 and 0. The length
// 12 is passed explicitly because the text would otherwise end at the first zero byte.
const std::string kSetup = std::string("8323\x00\x02\x00\x04\x00\x00\x00\x00", 12) + "IMAGE";

TEST_F(SetupFilesTest, ReadTakesTheSetupAndItsNameAndDate) {
    Write("planta.str", kSetup);
    ASSERT_TRUE(ReadSetupFile(state_, Path("planta.str")));
    EXPECT_EQ(state_.image, "IMAGE");
    EXPECT_EQ(state_.original, "IMAGE");
    EXPECT_EQ(state_.header.entryCount, 2);
    EXPECT_EQ(state_.sourceName, "planta.str");
    EXPECT_EQ(state_.sourceDate.size(), 10u);  // dd/mm/yyyy
    EXPECT_TRUE(state_.editPageStale);
    EXPECT_TRUE(shown_.empty());
}

TEST_F(SetupFilesTest, BadFilesLeaveNoSetupLoaded) {
    // Each file breaks one rule: a letter among the version digits, a count of 0x0401 (1025, one
    // over the limit of 1024), a header cut to 4 bytes, and an image of 70005 bytes.
    Write("letter.str", std::string("83A3\x00\x02\x00\x04\x00\x00\x00\x00", 12) + "IMAGE");
    Write("counts.str", std::string("8323\x04\x01\x00\x04\x00\x00\x00\x00", 12) + "IMAGE");
    Write("short.str", "8323");
    Write("huge.str", kSetup + std::string(70000, 'x'));
    ASSERT_EQ(::mkfifo(Path("fifo.str").c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::string message;
    };
    const Case cases[] = {
        {"letter.str", "file-error"},
        {"counts.str", "file-error"},
        {"short.str", "file-error"},
        {"huge.str", "file-error"},
        {"missing.str", "not-found " + Path("missing.str")},
        // A pipe would block the tool for as long as nobody writes into it.
        {"fifo.str", "not-found " + Path("fifo.str")},
    };
    for (const Case& c : cases) {
        // A good setup is loaded before each bad one, so the test shows that a failed read drops
        // the earlier setup instead of leaving it in place.
        Write("good.str", kSetup);
        ASSERT_TRUE(ReadSetupFile(state_, Path("good.str")));
        shown_.clear();
        EXPECT_FALSE(ReadSetupFile(state_, Path(c.name))) << c.name;
        EXPECT_FALSE(state_.Loaded()) << c.name;
        EXPECT_EQ(shown_, std::vector<std::string>{c.message}) << c.name;
    }
}

TEST_F(SetupFilesTest, SaveAsksBeforeReplacingAndKeepsTheEditedImage) {
    Write("in.str", kSetup);
    ASSERT_TRUE(ReadSetupFile(state_, Path("in.str")));
    state_.image = "EDITS";
    ASSERT_TRUE(WriteSetupFile(state_, Path("out.str")));
    std::string bytes;
    ASSERT_TRUE(platform::ReadWholeFile(Path("out.str"), bytes, platform::kSettingsFileLimit));
    // The first 12 bytes come back unchanged from the header that was read; only the image behind
    // them is the edited one.
    EXPECT_EQ(bytes, kSetup.substr(0, 12) + "EDITS");
    EXPECT_EQ(state_.savedName, "out.str");
    EXPECT_TRUE(shown_.empty());

    // The file exists by now, so the save asks first. On No it returns false, and the disk still
    // holds EDITS, not OTHER.
    answer_ = platform::MsgAnswer::No;
    state_.image = "OTHER";
    EXPECT_FALSE(WriteSetupFile(state_, Path("out.str")));
    EXPECT_EQ(shown_, std::vector<std::string>{"exists " + Path("out.str")});
    ASSERT_TRUE(platform::ReadWholeFile(Path("out.str"), bytes, platform::kSettingsFileLimit));
    EXPECT_EQ(bytes, kSetup.substr(0, 12) + "EDITS");

    shown_.clear();
    EXPECT_FALSE(WriteSetupFile(state_, Path("no-such-folder/out.str")));
    EXPECT_EQ(shown_, std::vector<std::string>{"protected " + Path("no-such-folder/out.str")});
}

// A bare name gets the folder, and .str is added only where the name has no extension. The dot in
// the folder a.b does not count as one. PromoteRecent moves a known entry to the front, while a
// new one pushes the last out, so the list stays at five.
TEST(SetupFiles, SavePathsAndRecentLists) {
    EXPECT_EQ(SavePathFor("planta", "/cache/TSET"), "/cache/TSET/planta.str");
    EXPECT_EQ(SavePathFor("planta.cfg", "/cache/TSET"), "/cache/TSET/planta.cfg");
    EXPECT_EQ(SavePathFor("/home/u/a.b/planta", "/cache"), "/home/u/a.b/planta.str");
    EXPECT_EQ(SavePathFor("/home/u/planta.str", "/cache"), "/home/u/planta.str");

    std::vector<std::string> recent {"a", "b", "c", "d", "e"};
    PromoteRecent(recent, "d");
    EXPECT_EQ(recent, (std::vector<std::string>{"d", "a", "b", "c", "e"}));
    PromoteRecent(recent, "new");
    EXPECT_EQ(recent, (std::vector<std::string>{"new", "d", "a", "b", "c"}));
    PromoteRecent(recent, "new");
    EXPECT_EQ(recent, (std::vector<std::string>{"new", "d", "a", "b", "c"}));
}

}  // namespace
}  // namespace tavo::setup
