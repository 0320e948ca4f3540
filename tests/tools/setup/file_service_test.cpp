// The controller file service end to end: the real link on a pseudo-terminal
// and the simulator's file store behind it.
#include "tools/setup/file_service.h"

#include "protocol/hex_digits.h"

#include "tests/tools/setup/setup_test_support.h"

namespace tavo::setup {
namespace {

// The base fixture's link_, dollar_ and bridge_ exist before these members are built, and stop_ is
// declared ahead of service_ because the service keeps its address.
class FileServiceTest : public SimulatedLine {
protected:
    std::atomic<bool> stop_{false};
    FileService service_{link_, dollar_, &bridge_, &stop_};
};

// The values run 1, 8, 15 and wrap at 256. Since 7 is odd, they repeat only after 256 bytes, so a
// block that is swapped, doubled or shifted by 32 bytes shows up in the comparison.
std::string Bytes(std::size_t n) {
    std::string b;
    for (std::size_t i = 0; i < n; ++i) b.push_back(static_cast<char>(i * 7 + 1));
    return b;
}

std::string HexOf(const std::string& bytes) {
    std::string text;
    for (char ch : bytes) text += protocol::HexByte(static_cast<std::uint8_t>(ch));
    return text;
}

TEST_F(FileServiceTest, ReadsInBlocksTheTelegramLengthAllows) {
    Files([](simulator::FileService& f) {
        // 0x64 is 100 characters. A block of 32 bytes takes 64 of them as hex digits, which leaves
        // 36 for everything else in the telegram.
        f.Config().telegramLength = 0x64;  // 32 bytes a block
        f.SetFile("TEST0000.STR", Bytes(70));
    });
    std::string bytes;
    ASSERT_TRUE(service_.ReadDeviceFile("TEST0000.STR", 1024, bytes));
    EXPECT_EQ(bytes, Bytes(70));
    // After the file name come eight hex digits of offset and four of byte count. The 70 bytes
    // split into 32 at 0, 32 at 0x20 and the last 6 at 0x40.
    EXPECT_EQ(Requests(), (std::vector<std::string>{"RSB", "RNBTEST0000.STR", "RBLTEST0000.STR000000000020",
                                                    "RBLTEST0000.STR000000200020", "RBLTEST0000.STR000000400006"}));
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(FileServiceTest, ShortestTelegramMovesOneByteABlock) {
    Files([](simulator::FileService& f) {
        // 0x26 is 38: the 36 fixed characters and two hex digits, so one byte fits. With 0x25 not
        // even one does, and the read is refused in the test below.
        f.Config().telegramLength = 0x26;
        f.SetFile("TEST0000.STR", Bytes(3));
    });
    std::string bytes;
    ASSERT_TRUE(service_.ReadDeviceFile("TEST0000.STR", 1024, bytes));
    EXPECT_EQ(bytes, Bytes(3));
    EXPECT_EQ(Requests().size(), 5u);  // RSB, RNB and three blocks
}

TEST_F(FileServiceTest, EmptyFileNeedsNoBlock) {
    Files([](simulator::FileService& f) { f.SetFile("TEST0000.STR", ""); });
    // The old content proves that a successful read of nothing still replaces what the caller's
    // string held.
    std::string bytes = "old";
    ASSERT_TRUE(service_.ReadDeviceFile("TEST0000.STR", 1024, bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_EQ(Requests(), (std::vector<std::string>{"RSB", "RNBTEST0000.STR"}));
}

TEST_F(FileServiceTest, RefusalsEndTheReadWithOneMessage) {
    struct Case {
        const char* what;
        std::function<void(simulator::FileService&)> set;
        std::size_t capacity;
    };
    const Case cases[] = {
        {"unknown file", [](simulator::FileService&) {}, 1024},
        {"block refused", [](simulator::FileService& f) { f.Config().refused = {"RBL"}; }, 1024},
        {"telegram too short", [](simulator::FileService& f) { f.Config().telegramLength = 0x25; }, 1024},
        {"larger than the buffer", [](simulator::FileService& f) { f.SetFile("MISSING0.STR", Bytes(1025)); }, 1024},
    };
    for (const Case& c : cases) {
        Files([&](simulator::FileService& f) {
            // Settings are put back to their defaults first, so the refusal set up by one case
            // does not reach the next.
            f.Config() = {};
            c.set(f);
        });
        // Messages pile up in the bridge, so clearing them lets each case prove that it showed
        // exactly one.
        bridge_.ClearMessages();
        std::string bytes;
        EXPECT_FALSE(service_.ReadDeviceFile("MISSING0.STR", c.capacity, bytes)) << c.what;
        EXPECT_EQ(MessageTexts(), std::vector<std::string>{kReadErrorText}) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
    }
}

TEST_F(FileServiceTest, WritesBlocksThenWaitsUntilStored) {
    Files([](simulator::FileService& f) {
        f.Config().telegramLength = 0x64;
        f.Config().busyPolls = 3;
    });
    ASSERT_TRUE(service_.WriteDeviceFile("SETW3612.STR", Bytes(40)));
    const auto requests = Requests();
    // One request comes before the blocks, then two blocks carry 32 and 8 bytes. Four VSE polls
    // follow: three answered busy, as busyPolls sets, and the one that finds the file stored.
    ASSERT_EQ(requests.size(), 7u);
    EXPECT_EQ(requests[1], "WBLSETW3612.STR000000000020" + HexOf(Bytes(40).substr(0, 32)));
    EXPECT_EQ(requests[2], "WBLSETW3612.STR000000200008" + HexOf(Bytes(40).substr(32)));
    EXPECT_EQ(std::vector<std::string>(requests.begin() + 3, requests.end()), std::vector<std::string>(4, "VSE"));
    Files([](simulator::FileService& f) { EXPECT_EQ(f.File("SETW3612.STR"), Bytes(40)); });
}

TEST_F(FileServiceTest, RefusedBlockIsNotFollowedByTheStoreWait) {
    Files([](simulator::FileService& f) { f.Config().refused = {"WBL"}; });
    EXPECT_FALSE(service_.WriteDeviceFile("SETW3612.STR", Bytes(10)));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kWriteErrorText});
    // A VSE here would mean that the service went on to wait for a file whose only block was
    // turned down.
    for (const auto& r : Requests()) EXPECT_NE(r, "VSE");
}

TEST_F(FileServiceTest, StoreThatNeverEndsIsAFailureNotADoneWrite) {
    // A million busy answers at one poll a millisecond last far longer than the 100 ms allowed
    // below, so only the time-out can end this wait.
    Files([](simulator::FileService& f) { f.Config().busyPolls = 1000000; });
    service_.StorePollMs = 1;
    service_.StoreTimeoutMs = 100;
    EXPECT_FALSE(service_.WriteDeviceFile("SETW3612.STR", Bytes(4)));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kWriteErrorText});

    // Closing the tool ends the wait too, without a message.
    bridge_.ClearMessages();
    // With a minute allowed, a quick return can only come from the stop flag. The flag is set
    // before the call, and the write still reports false because nothing confirmed the store.
    service_.StoreTimeoutMs = 60000;
    stop_ = true;
    EXPECT_FALSE(service_.WriteDeviceFile("SETW3612.STR", Bytes(4)));
    EXPECT_TRUE(bridge_.Messages().empty());
}

// A stray character counts as a zero digit: in "1G" the 1 becomes 16 when G shifts it, and G adds
// nothing. BlockBytesFor takes 36 from the length and halves the rest, so 38 gives 1, and very
// long telegrams are held at kMaxBlockBytes.
TEST(HexTextValue, EveryCharacterShiftsAndStrayOnesAddNothing) {
    EXPECT_EQ(HexTextValue("0064"), 100u);
    EXPECT_EQ(HexTextValue("00ff"), 255u);
    EXPECT_EQ(HexTextValue("1G"), 16u);
    EXPECT_EQ(BlockBytesFor(0x26), 1u);
    EXPECT_EQ(BlockBytesFor(0xFFFF), kMaxBlockBytes);
}

}  // namespace
}  // namespace tavo::setup
