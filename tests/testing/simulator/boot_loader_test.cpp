/*
 * Feeds S-record lines to a simulated boot loader and checks its replies, the memory it fills and
 * the faults it can be told to show. Stored records and fault settings stay in the object from one
 * Answer() call to the next, so the order of calls within a test matters. Replies are S0 records
 * themselves, and Answer() ends them with CR LF.
 */
#include "testing/simulator/boot_loader.h"

#include <gtest/gtest.h>

namespace tavo::simulator {
namespace {

TEST(BootLoaderTest, AnswersAreTheThreeShortRecords) {
    // 04 + 4F + 4B + 00 = 9E, complement 61; 04 + 57 + 41 + 00 = 9C -> 63;
    // 04 + 45 + 52 + 03 = 9E -> 61.
    EXPECT_EQ(BootLoader::AcceptedReply(), "S0044F4B0061");
    EXPECT_EQ(BootLoader::BusyReply(), "S00457410063");
    EXPECT_EQ(BootLoader::ErrorReply(3), "S00445520361");
}

TEST(BootLoaderTest, StoresDataRecordsAndEndsAtS9) {
    BootLoader boot;
    EXPECT_EQ(boot.Answer("S00600004844521B"), "S0044F4B0061\r\n");
    EXPECT_EQ(boot.Header(), "HDR");
    // 05+00+00+AA+BB = 16A, low byte 6A, complement 95; the trailing CR is accepted.
    EXPECT_EQ(boot.Answer("S1050000AABB95\r"), "S0044F4B0061\r\n");
    // S2 carries a three-byte address, so 12 lands at 0x10000.
    EXPECT_EQ(boot.Answer("S20501000012E7"), "S0044F4B0061\r\n");
    EXPECT_FALSE(boot.Finished());
    EXPECT_EQ(boot.Answer("S9031000EC"), "S0044F4B0061\r\n");
    EXPECT_TRUE(boot.Finished());
    EXPECT_EQ(boot.StartAddress(), 0x1000u);
    const std::map<std::uint32_t, std::uint8_t> expected{{0x0000, 0xAA}, {0x0001, 0xBB}, {0x10000, 0x12}};
    EXPECT_EQ(boot.Memory(), expected);
}

TEST(BootLoaderTest, RefusesLinesThatAreOneCharacterOff) {
    struct Case {
        const char* line;
        int code;
    };
    // The first five spoil one good record; S5030000FC has a right checksum (03 -> FC), so its
    // type alone is refused.
    const Case cases[] = {
        {"S1050000AABB96", kBootBadChecksum}, {"S1060000AABB95", kBootBadCount},
        {"S1050000AABG95", kBootBadDigits},   {"S105000AABB95", kBootBadDigits},
        {"X1050000AABB95", kBootBadDigits},   {"S5030000FC", kBootBadType},
    };
    for (const auto& c : cases) {
        BootLoader boot;
        EXPECT_EQ(boot.Answer(c.line), BootLoader::ErrorReply(c.code) + "\r\n") << c.line;
        EXPECT_TRUE(boot.Memory().empty()) << c.line;
    }
}

TEST(BootLoaderTest, FaultsShapeTheAnswers) {
    BootLoader boot;
    // Silence is served before busy, and neither stores the record, so the same line can be sent
    // again.
    boot.faults.busyReplies = 2;
    boot.faults.silentReplies = 1;
    EXPECT_FALSE(boot.Answer("S1050000AABB95"));
    EXPECT_EQ(boot.Answer("S1050000AABB95"), BootLoader::BusyReply() + "\r\n");
    EXPECT_EQ(boot.Answer("S1050000AABB95"), BootLoader::BusyReply() + "\r\n");
    EXPECT_TRUE(boot.Memory().empty());
    EXPECT_EQ(boot.Answer("S1050000AABB95"), BootLoader::AcceptedReply() + "\r\n");
    boot.faults.errorAtRecord = 1;
    boot.faults.errorCode = 6;
    EXPECT_EQ(boot.Answer("S1050002AABB93"), BootLoader::ErrorReply(6) + "\r\n");
    boot.faults.badChecksumReplies = 1;
    EXPECT_NE(boot.Answer("S1050002AABB93"), BootLoader::AcceptedReply() + "\r\n");
    boot.faults.unexpectedReplies = 1;
    const std::string odd = *boot.Answer("S1050002AABB93");
    EXPECT_EQ(odd.substr(0, 8), "S0043F3F");
}

}  // namespace
}  // namespace tavo::simulator
