/*
 * Checks that link settings survive the trip through their text file and that a workstation's
 * serial setup is read, compared and taken over as expected. The round-trip tests compare the
 * exact bytes written before reading them back, so a format change shows even when writer and
 * reader still agree. The workstation tests use no file and start from a CfgRS string.
 */
#include "tools/loader/link_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"

namespace tavo::loader {
namespace {

// The process id in the path keeps test processes that run at the same time off each other's file.
// TearDown ignores the result of remove, so a test may delete the file itself.
class LinkSettingsFileTest : public ::testing::Test {
protected:
    void TearDown() override { std::remove(path_.c_str()); }
    void Write(const std::string& bytes) { std::ofstream(path_, std::ios::binary) << bytes; }
    std::string Read() {
        std::string bytes;
        platform::ReadWholeFile(path_, bytes, platform::kSettingsFileLimit);
        return bytes;
    }

    std::string path_ =
        (std::filesystem::temp_directory_path() / ("tavo_linkcfg_" + std::to_string(::getpid()) + ".cfg")).string();
    LoaderSettings defaults_;
};

TEST_F(LinkSettingsFileTest, DefaultsGiveTheShortLineAndAnyChangeTheLongOne) {
    LinkSettings link;
    DefaultLinkSettings(link, defaults_);
    link.PeripheralNumber = 5;
    link.ByteSizeIndex = 1;
    ASSERT_TRUE(WriteLinkConfigFile(path_, link, defaults_));
    // The fields are peripheral, baud index, parity index, data-bit index, stop-bit index and port
    // index; the fourth is 01 because ByteSizeIndex was set to 1.
    EXPECT_EQ(Read(), "05 03 00 01 00 0\r\n");
    // One send value off its default is enough to add all three: 3 retries, 300 ms for a reply and
    // 60000 ms for the call.
    link.LoadReplyTimeoutMs = 300;
    ASSERT_TRUE(WriteLinkConfigFile(path_, link, defaults_));
    EXPECT_EQ(Read(), "05 03 00 01 00 0 03 000300 060000\r\n");
    LinkSettings back;
    ASSERT_EQ(ReadLinkConfigFile(path_, defaults_, back), LinkFileStatus::Read);
    EXPECT_EQ(back, link);
}

TEST_F(LinkSettingsFileTest, NoPeripheralAndModemWithPinRoundTrip) {
    LinkSettings link;
    DefaultLinkSettings(link, defaults_);
    link.PeripheralNumber = kNoPeripheral;
    link.UseModem = true;
    link.OwnModemCall = true;
    link.DialString = "ATDT5551234";
    link.PinRequired = true;
    // AA stands for kNoPeripheral. The line after the dial string starts with @ when a PIN is
    // required and % when not, and the init string follows that sign.
    ASSERT_TRUE(WriteLinkConfigFile(path_, link, defaults_));
    // The flag line has no line end when the init string is empty.
    EXPECT_EQ(Read(), "AA 03 00 00 00 0\r\nATDT5551234\r\n@");
    LinkSettings back;
    // A stale value shows that reading an empty init string clears the field.
    back.ModemInit = "left over";
    ASSERT_EQ(ReadLinkConfigFile(path_, defaults_, back), LinkFileStatus::Read);
    EXPECT_EQ(back.PeripheralNumber, kNoPeripheral);
    EXPECT_TRUE(back.PinRequired);
    EXPECT_TRUE(back.ModemInit.empty());
    EXPECT_EQ(back, link);

    // PinRequired is still true in back from the first read, so the last comparison also proves
    // that % turns it off.
    link.PinRequired = false;
    link.ModemInit = "AT&F";
    ASSERT_TRUE(WriteLinkConfigFile(path_, link, defaults_));
    EXPECT_EQ(Read(), "AA 03 00 00 00 0\r\nATDT5551234\r\n%AT&F\r\n");
    ASSERT_EQ(ReadLinkConfigFile(path_, defaults_, back), LinkFileStatus::Read);
    EXPECT_EQ(back, link);
}

TEST_F(LinkSettingsFileTest, BadFilesGiveTheDefaultsAndSayWhy) {
    struct Case {
        const char* bytes;
        LinkFileStatus status;
    };
    const Case cases[] = {
        {"", LinkFileStatus::Short},
        {"05 03 00 01 00\r\n", LinkFileStatus::Short},
        {"05 10 00 01 00 0\r\n", LinkFileStatus::Invalid},   // baud index past the list
        {"05 03 03 01 00 0\r\n", LinkFileStatus::Invalid},   // parity index past the list
        {"05 03 00 02 00 0\r\n", LinkFileStatus::Invalid},   // 9 data bits
        {"05 03 00 01 02 0\r\n", LinkFileStatus::Invalid},   // stop-bit index past the list
        {"05 03 00 01 00 X\r\n", LinkFileStatus::Invalid},   // port not a digit
        {"XY 03 00 01 00 0\r\n", LinkFileStatus::Invalid},   // peripheral not a number
        {"05 03 00 01 00 0 00 001000 060000\r\n", LinkFileStatus::Invalid},  // no send at all
        {"05 03 00 01 00 0 03 000000 060000\r\n", LinkFileStatus::Invalid},  // no time to answer
        {"05 03 00 01 00 0\n", LinkFileStatus::Read},        // a bare line feed is fine
    };
    for (const auto& c : cases) {
        Write(c.bytes);
        LinkSettings link;
        // A rejected file must replace what the caller's struct held with the defaults, not just
        // return a status.
        link.PeripheralNumber = 42;
        EXPECT_EQ(ReadLinkConfigFile(path_, defaults_, link), c.status) << c.bytes;
        if (c.status != LinkFileStatus::Read) {
            LinkSettings defaults;
            DefaultLinkSettings(defaults, defaults_);
            EXPECT_EQ(link, defaults) << c.bytes;
        }
    }
    std::remove(path_.c_str());
    LinkSettings link;
    EXPECT_EQ(ReadLinkConfigFile(path_, defaults_, link), LinkFileStatus::Missing);
}

TEST(WorkstationLinkTest, CfgRSIsReadAsTheWorkstationWritesIt) {
    struct Case {
        const char* cfgRS;
        bool readable;
        WorkstationLink ws;
    };
    // Expected numbers stand in the order port, peripheral, baud, parity, data bits, stop bits.
    // COM2,07,38400,E,7,2 gives port index 1, peripheral 7, baud index 6, parity index 1, then 0
    // for 7 data bits and 1 for 2 stop bits.
    const Case cases[] = {
        {"COM1,05,9600,n,8,1,0", true, {0, 5, 3, 0, 1, 0}},
        {"COM2,07,38400,E,7,2,0", true, {1, 7, 6, 1, 0, 1}},
        {"COM3,00,19200,O,7,1,0", true, {2, 0, 5, 2, 0, 0}},
        {"COM1,05,230400,N,8,1,0", true, {0, 5, 3, 0, 1, 0}},  // above every rate: 9600
        {"COM1,05,10000,N,8,1,0", true, {0, 5, 4, 0, 1, 0}},   // the next rate not below it
        {"COM10,05,9600,N,8,1,0", false, {}},
        {"COM1,05", false, {}},
        {"", false, {}},
    };
    for (const auto& c : cases) {
        const auto ws = ReadWorkstationCfgRS(c.cfgRS);
        ASSERT_EQ(ws.has_value(), c.readable) << c.cfgRS;
        if (!ws) continue;
        EXPECT_EQ(ws->PortIndex, c.ws.PortIndex) << c.cfgRS;
        EXPECT_EQ(ws->PeripheralNumber, c.ws.PeripheralNumber) << c.cfgRS;
        EXPECT_EQ(ws->BaudIndex, c.ws.BaudIndex) << c.cfgRS;
        EXPECT_EQ(ws->ParityIndex, c.ws.ParityIndex) << c.cfgRS;
        EXPECT_EQ(ws->ByteSizeIndex, c.ws.ByteSizeIndex) << c.cfgRS;
        EXPECT_EQ(ws->StopBitIndex, c.ws.StopBitIndex) << c.cfgRS;
    }
}

TEST(WorkstationLinkTest, EqualSettingsNeedNoQuestionAndTakeOverKeepsTheDialString) {
    LinkSettings link;
    DefaultLinkSettings(link, LoaderSettings{});
    link.PeripheralNumber = 5;
    link.ByteSizeIndex = 1;
    link.DialString = "ATDT123";
    const auto ws = ReadWorkstationCfgRS("COM1,05,9600,n,8,1,0");
    ASSERT_TRUE(ws);
    // The timing text holds retries, reply seconds and call seconds, while LinkSettings counts in
    // milliseconds: 3,1,60 matches the defaults of 3, 1000 and 60000. The next two calls each
    // change one value.
    EXPECT_TRUE(SameAsWorkstation(link, *ws, "3,1,60", "ATDT123"));
    EXPECT_FALSE(SameAsWorkstation(link, *ws, "3,2,60", "ATDT123"));
    EXPECT_FALSE(SameAsWorkstation(link, *ws, "3,1,60", "ATDT124"));
    const auto other = ReadWorkstationCfgRS("COM2,07,38400,E,7,2,0");
    EXPECT_FALSE(SameAsWorkstation(link, *other, "3,1,60", "ATDT123"));

    // Line and timing are replaced, so 5,2,90 becomes 5 retries, 2000 ms and 90000 ms. No dial
    // string is passed in, and the link has to keep its own.
    TakeOverWorkstationLink(link, *other, "5,2,90");
    EXPECT_EQ(link.PortIndex, 1);
    EXPECT_EQ(link.PeripheralNumber, 7);
    EXPECT_EQ(link.LoadRetries, 5);
    EXPECT_EQ(link.LoadReplyTimeoutMs, 2000);
    EXPECT_EQ(link.LoadCallTimeoutMs, 90000);
    EXPECT_TRUE(link.UseModem);
    EXPECT_FALSE(link.OwnModemCall);
    EXPECT_EQ(link.DialString, "ATDT123");
}

}  // namespace
}  // namespace tavo::loader
