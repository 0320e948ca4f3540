/*
 * Checks the telegrams that reset or erase a controller and the order in which they are queued.
 * DeviceCommandTelegram builds the text from the peripheral, the command code and a checksum;
 * QueueDeviceCommand appends it to the one-shot queue, and after an erase adds a reset for the
 * same peripheral. A new queue already holds one element, so the first command lands at index 1.
 */
#include "workstation/shell/device_commands.h"

#include <gtest/gtest.h>

#include "workstation/core/message_labels.h"

namespace tavo::shell {
namespace {

struct TelegramCase {
    DeviceCommand command;
    const char* peripheral;
    const char* telegram;
};

// Pair sums after the "/", worked by hand.
const TelegramCase kTelegrams[] = {
    {DeviceCommand::Reset, "05", "/0511FF15;"},                     // 05+11+FF = 115
    {DeviceCommand::EraseRamEeprom, "05", "/05910096;"},            // 05+91+00 = 96
    {DeviceCommand::EraseDatabase, "05", "/05910197;"},             // 05+91+01 = 97
    {DeviceCommand::EraseRamEepromDatabase, "05", "/05910298;"},    // 05+91+02 = 98
    {DeviceCommand::EraseAllAndDefaultSetup, "05", "/05910399;"},   // 05+91+03 = 99
    {DeviceCommand::Reset, "12", "/1211FF22;"},                     // 12+11+FF = 122
    {DeviceCommand::EraseAllAndDefaultSetup, "12", "/129103A6;"},   // 12+91+03 = A6
};

TEST(DeviceCommandsTest, TelegramsCarryPeripheralCodeAndChecksum) {
    // The pairs are added as hexadecimal numbers, the peripheral included, and the low byte is
    // kept: a sum of 115 is written as 15. The four erase commands share the code 91 and differ in
    // the pair after it, 00 to 03.
    for (const TelegramCase& c : kTelegrams) {
        EXPECT_EQ(DeviceCommandTelegram(c.command, c.peripheral), c.telegram) << c.telegram;
    }
}

TEST(DeviceCommandsTest, AnEraseIsFollowedByTheResetOfTheSameController) {
    core::TelegramLists lists;
    lists.AppendOneShot({"/0116000010" "27;", "", "Ventana", false, "Ventana"});
    ASSERT_TRUE(QueueDeviceCommand(lists, "05", DeviceCommand::EraseRamEepromDatabase));
    // One element from the start, the waiting window telegram, the erase and the reset.
    ASSERT_EQ(lists.OneShotQueue.size(), 4u);
    EXPECT_EQ(lists.OneShotQueue[1].Origin, "Ventana") << "what waited stays first";
    const core::TelegramEntry& erase = lists.OneShotQueue[2];
    EXPECT_EQ(erase.Telegram, "/05910298;");
    EXPECT_EQ(erase.Origin, "BorraRAME2PBD-05");
    const core::TelegramEntry& reset = lists.OneShotQueue[3];
    EXPECT_EQ(reset.Telegram, "/0511FF15;");
    // FA and E8 are single-byte accented letters, not UTF-8. The escapes end correctly because the
    // letters after them, m and r, are no hexadecimal digits.
    EXPECT_EQ(reset.Origin, "Reset del TAVO amb n\xFAmero de perif\xE8ric 05");
    // The reset is recognised by its origin text alone, so a change of wording has to be made on
    // both sides.
    EXPECT_TRUE(core::IsResetOrigin(reset.Origin)) << "the engine expects no reply to it";
    for (const core::TelegramEntry* entry : {&erase, &reset}) {
        EXPECT_EQ(entry->Reply, "");
        EXPECT_EQ(entry->Caption, "");
        EXPECT_FALSE(entry->NotMonitored);
    }
}

TEST(DeviceCommandsTest, EachEraseHasItsOwnOrigin) {
    const std::pair<DeviceCommand, const char*> origins[] = {
        {DeviceCommand::EraseRamEeprom, "BorraRAME2P-07"},
        {DeviceCommand::EraseDatabase, "BorraBD-07"},
        {DeviceCommand::EraseRamEepromDatabase, "BorraRAME2PBD-07"},
        {DeviceCommand::EraseAllAndDefaultSetup, "BorraRAME2PBDSETUP-07"},
    };
    for (const auto& [command, origin] : origins) {
        core::TelegramLists lists;
        ASSERT_TRUE(QueueDeviceCommand(lists, "07", command));
        ASSERT_EQ(lists.OneShotQueue.size(), 3u);
        EXPECT_EQ(lists.OneShotQueue[1].Origin, origin);
        EXPECT_EQ(lists.OneShotQueue[2].Telegram, "/0711FF17;");  // 07+11+FF = 117
    }
}

TEST(DeviceCommandsTest, APeripheralThatIsNotTwoDigitsQueuesNothing) {
    // Length is not enough: "0A", " 5", "5 " and "-1" have two characters and are refused because
    // one of them is no digit.
    for (const char* peripheral : {"", "5", "123", "0A", " 5", "5 ", "-1"}) {
        for (DeviceCommand command : {DeviceCommand::Reset, DeviceCommand::EraseDatabase}) {
            core::TelegramLists lists;
            const platform::Result queued = QueueDeviceCommand(lists, peripheral, command);
            EXPECT_FALSE(queued) << "'" << peripheral << "'";
            // The key carries the finished message text from the shared labels, not the name of
            // the label.
            EXPECT_EQ(queued.key, core::MessageLabels::Shared().Text("LblPerifNoValido"));
            // The queue still has just its starting element, so a refused erase does not leave its
            // reset behind either.
            EXPECT_EQ(lists.OneShotQueue.size(), 1u) << "'" << peripheral << "'";
        }
    }
}

}  // namespace
}  // namespace tavo::shell
