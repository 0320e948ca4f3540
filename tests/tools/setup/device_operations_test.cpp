// The device operations end to end against the simulator's controller
// (model 36, firmware 12: setup version 3612, with a demo setup of four
// entries).
#include "tools/setup/device_operations.h"

#include <filesystem>

#include "platform/atomic_file.h"
#include "tests/tools/setup/setup_test_support.h"
#include "tools/setup/setup_cache.h"

namespace tavo::setup {
namespace {

namespace fs = std::filesystem;

// Operations report through their return value, the shared state_ and the messages on bridge_, so
// each test checks these together with what the simulator holds or logged.
class DeviceOperationsTest : public SimulatedLine {
protected:
    void SetUp() override {
        SimulatedLine::SetUp();
        // The process id keeps parallel test runs apart. Tests in one process reuse the same path,
        // so TearDown must remove it: a LITE3612.STR left by one test would defeat another's check
        // that no such file exists.
        cache_ = fs::temp_directory_path() / ("tavo_setup_cache_" + std::to_string(::getpid())) / "TSET";
        // context_ was initialized while cache_ was still an empty path, so the folder has to be
        // set again here.
        context_.cacheFolder = cache_.string();
    }
    void TearDown() override {
        fs::remove_all(cache_.parent_path());
        SimulatedLine::TearDown();
    }

    fs::path cache_;
    std::atomic<bool> stop_{false};
    SetupState state_;
    // Must stay the last member: its initializer uses stop_, state_ and cache_, which have to be
    // constructed before it.
    DeviceContext context_{link_, &bridge_, &stop_, state_, cache_.string()};
};

TEST_F(DeviceOperationsTest, ReadsTheSetupThenItsTextsOnceAndWritesItBack) {
    ASSERT_TRUE(ReadSetupFromDevice(context_, dollar_));
    EXPECT_EQ(state_.header.version, "3612");
    EXPECT_EQ(state_.deviceIdent, "36");
    EXPECT_EQ(state_.deviceVersion, "1.2");
    EXPECT_EQ(state_.sourceName, "SETR3612.STR");
    // Header and image together must rebuild the controller's file byte for byte, or writing an
    // unedited setup would alter it.
    EXPECT_EQ(BuildSetupFile(state_.header, state_.image), simulator::DemoSetupFile("3612"));

    ASSERT_TRUE(ReadLiteralsFromDevice(context_, dollar_));
    ASSERT_TRUE(ReadDescriptionsFromDevice(context_, dollar_));
    // The literal file is split in two on reading, literal texts first and option texts after
    // them, with nothing lost between.
    EXPECT_EQ(state_.literalTexts + state_.optionTexts, simulator::DemoLiteralFile());
    EXPECT_EQ(state_.descriptions, simulator::DemoDescriptionFile());
    std::string cached;
    ASSERT_TRUE(platform::ReadWholeFile((cache_ / "LITE3612.STR").string(), cached, platform::kSettingsFileLimit));
    EXPECT_EQ(cached, simulator::DemoLiteralFile());

    // The next edit of this version finds both in the cache.
    SetupState again;
    // Only the header is carried over, so the texts can come from nowhere but the cache, and the
    // version in it selects the files.
    again.header = state_.header;
    EXPECT_TRUE(LoadCachedLiterals(again, cache_.string()));
    EXPECT_TRUE(LoadCachedDescriptions(again, cache_.string()));
    EXPECT_EQ(again.descriptions, state_.descriptions);

    // A changed byte makes the image differ from the demo setup; without it the read back below
    // would succeed even if the write had no effect.
    state_.image[4] = 'X';
    Requests();
    ASSERT_TRUE(WriteSetupToDevice(context_, dollar_));
    EXPECT_EQ(state_.savedName, "SETW3612.STR");
    Files([&](simulator::FileService& f) {
        EXPECT_EQ(f.File("SETW3612.STR"), BuildSetupFile(state_.header, state_.image));
    });
    SetupState readBack;
    // Same line and cache but a separate state, so the comparison cannot pick up the edited image
    // from memory.
    DeviceContext c2 {link_, &bridge_, &stop_, readBack, cache_.string()};
    ASSERT_TRUE(ReadSetupFromDevice(c2, dollar_));
    EXPECT_EQ(readBack.image, state_.image);
    EXPECT_TRUE(bridge_.Messages().empty());
}

TEST_F(DeviceOperationsTest, AnotherVersionNeverMixesWithTheSetupInHand) {
    ASSERT_TRUE(ReadSetupFromDevice(context_, dollar_));
    state_.header.version = "3613";
    // Empties the request log, so that the check below sees just the three refused operations.
    Requests();
    EXPECT_FALSE(ReadLiteralsFromDevice(context_, dollar_));
    EXPECT_FALSE(ReadDescriptionsFromDevice(context_, dollar_));
    EXPECT_FALSE(WriteSetupToDevice(context_, dollar_));
    // Each operation asks the controller for its version first, gets 3612, compares it with 3613
    // in the header and stops with one message.
    EXPECT_EQ(MessageTexts(), std::vector<std::string>(3, kVersionErrorText));
    EXPECT_EQ(Requests(), std::vector<std::string>(3, "VER"));  // no file asked for or written
    // Reading the setup takes the controller's version.
    EXPECT_TRUE(ReadSetupFromDevice(context_, dollar_));
    EXPECT_EQ(state_.header.version, "3612");
}

TEST_F(DeviceOperationsTest, FilesLargerThanTheirBufferOrShorterThanTheirCountsAreRefused) {
    Files([](simulator::FileService& f) {
        f.SetFile("SETR3612.STR", simulator::DemoSetupFile("3612") + std::string(1024, '\0'));
    });
    SetupState before = state_;
    EXPECT_FALSE(ReadSetupFromDevice(context_, dollar_));
    EXPECT_FALSE(state_.Loaded());

    Files([](simulator::FileService& f) {
        f.SetFile("SETR3612.STR", simulator::DemoSetupFile("3612"));
        // Five bytes cannot hold the texts that the loaded setup counts.
        f.SetFile("LITE3612.STR", "short");
    });
    ASSERT_TRUE(ReadSetupFromDevice(context_, dollar_));
    // Drops what the refused setup read may have reported, leaving the literal error alone in the
    // list.
    bridge_.ClearMessages();
    EXPECT_FALSE(ReadLiteralsFromDevice(context_, dollar_));
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{kReadErrorText});
    // A refused file must not reach the cache, where the next edit would load it without asking
    // the controller.
    EXPECT_FALSE(fs::exists(cache_ / "LITE3612.STR"));
}

TEST_F(DeviceOperationsTest, VersionClockAndRestart) {
    ASSERT_TRUE(ReadDeviceVersion(context_, slash_));
    EXPECT_EQ(state_.deviceIdent, "36");
    EXPECT_EQ(state_.deviceVersion, "1.2");
    EXPECT_EQ(state_.bootVersion, "1.2");  // boot 000C

    ASSERT_TRUE(sim_.WithController(kPeripheral, [](simulator::Controller& c) {
        c.SetClock({.second = 5, .minute = 4, .hour = 3, .day = 2, .month = 1, .year = 27, .weekday = 5},
                   std::chrono::steady_clock::now(), false);
    }));
    ASSERT_TRUE(ReadDeviceClock(context_, slash_));
    // The controller's fields are taken as local time, so converting back must give the same hour
    // in the time zone of the machine. tm_year counts from 1900: year 27 is read as 2027, hence
    // 127.
    std::tm local {};
    ASSERT_TRUE(state_.deviceClock);
    ::localtime_r(&*state_.deviceClock, &local);
    EXPECT_EQ(local.tm_year, 127);
    EXPECT_EQ(local.tm_mday, 2);
    EXPECT_EQ(local.tm_hour, 3);

    // A controller that is away does not raise a message every second.
    sim_.SetFaults(kPeripheral, {.silent = true});
    EXPECT_FALSE(ReadDeviceClock(context_, slash_));
    EXPECT_TRUE(bridge_.Messages().empty());
    // Keeping this read quiet must not carry over to later operations, so ShowErrors has to be 1
    // on return.
    EXPECT_EQ(link_.ShowErrors, 1);
    sim_.SetFaults(kPeripheral, {});

    // A fixed time source makes the expected value exact.
    context_.now = [] { return std::time_t{1797552000}; };  // a Monday
    ASSERT_TRUE(SetDeviceClock(context_, slash_));
    EXPECT_EQ(*state_.deviceClock, std::time_t{1797552000});

    Requests();
    context_.resetKind = 5;
    ASSERT_TRUE(RestartDevice(context_, slash_));
    // Comparing at once could find the log still empty.
    ASSERT_TRUE(sim_.WaitForLog(1, std::chrono::seconds(2)));
    EXPECT_EQ(Requests(), std::vector<std::string>{"1100"});
}

TEST(DeviceReplies, ClockFieldsAreBroughtIntoRange) {
    struct Case {
        const char* reply;
        int hour, day, month, year;
    };
    // After 9D come two decimal digits each for second, minute, hour, day, month and year. In the
    // first row hour 25 becomes 1; a day the month does not have becomes the 1st. Years 26 and 99
    // give 2026 and 1999.
    const Case cases[] = {
        {"9D0000251704260000", 1, 17, 4, 2026},
        {"9D0000033104260000", 3, 1, 4, 2026},   // 31 April: the 1st
        {"9D0000032902240000", 3, 29, 2, 2024},  // leap year
        {"9D0000032902250000", 3, 1, 2, 2025},
        {"9D0000030113380000", 3, 1, 1, 1970},   // month 13, year 38
        {"9D0000030101990000", 3, 1, 1, 1999},
    };
    for (const Case& c : cases) {
        std::tm t {};
        ASSERT_TRUE(ClockFromReply(c.reply, t)) << c.reply;
        EXPECT_EQ(t.tm_hour, c.hour) << c.reply;
        EXPECT_EQ(t.tm_mday, c.day) << c.reply;
        EXPECT_EQ(t.tm_mon + 1, c.month) << c.reply;
        EXPECT_EQ(t.tm_year + 1900, c.year) << c.reply;
    }
    std::tm t {};
    EXPECT_FALSE(ClockFromReply("9D00", t));
    // Differs from the last row above only in month A1. A number out of range is corrected, but a
    // digit that is not decimal makes the whole reply fail.
    EXPECT_FALSE(ClockFromReply("9D00000301A1990000", t));
}

TEST(DeviceReplies, ClockRequestCountsTheWeekFromMonday) {
    std::tm sunday {};
    sunday.tm_sec = 1;
    sunday.tm_min = 2;
    sunday.tm_hour = 3;
    sunday.tm_mday = 20;
    sunday.tm_mon = 11;
    sunday.tm_year = 126;
    sunday.tm_wday = 0;
    // Second 01, minute 02, hour 03, day 20, month 11 + 1 = 12, year 126 as 26, then the weekday:
    // tm_wday has Sunday as 0, the request has it as 06.
    EXPECT_EQ(ClockSetRequest(sunday), "9D01020320122606");
    // The date stays the same, so the 00 expected next shows that the weekday comes from tm_wday
    // and is not worked out from the date.
    std::tm monday = sunday;
    monday.tm_wday = 1;
    EXPECT_EQ(ClockSetRequest(monday), "9D01020320122600");
}

TEST(DeviceReplies, BootVersionText) {
    // The four digits after 90 are one hexadecimal number, high byte first: 000C is 12, and a
    // point after its first decimal digit gives 1.2. In the same way 0100 is 256 and gives 2.56,
    // the highest value accepted here. A boot reply equal to the main one, or one too short, gives
    // an empty text.
    EXPECT_EQ(BootVersionText("90361200", "90000C00"), "1.2");
    EXPECT_EQ(BootVersionText("90361200", "90361200"), "");
    EXPECT_EQ(BootVersionText("90361200", "FF"), "");
    EXPECT_EQ(BootVersionText("90361200", "90010100"), "");  // 257
    EXPECT_EQ(BootVersionText("90361200", "90010000"), "2.56");
    EXPECT_EQ(BootVersionText("90361200", "90"), "");
}

}  // namespace
}  // namespace tavo::setup
