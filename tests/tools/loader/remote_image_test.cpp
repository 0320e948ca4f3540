// The loader's side of loading by telegrams apart from the line: which
// records go and how, the telegram of a record, the local memory copy.
#include "tools/loader/remote_image.h"

#include <gtest/gtest.h>

#include "protocol/image_crc.h"

namespace tavo::loader {
namespace {

TEST(RecordKindOfTest, FileKindFromItsSLines) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;
        std::uint8_t kind;
    };
    const Case cases[] = {
        {"S1 only", {"S00600004844521B", "S1050000AABB95", "S9030000FC"}, kRecordsAsS1},
        {"S2 of page 01", {"S2060100000102F5"}, kRecordsAsS2},
        {"S1 then S2 of page 01 stays S1", {"S1050000AABB95", "S2060100000102F5"}, kRecordsAsS1},
        {"S2 then S1", {"S2060100000102F5", "S1050000AABB95"}, kNotLoadable},
        {"S2 of page 02", {"S2060200000102F4"}, kNotLoadable},
        {"S2 too short for its page", {"S206"}, kNotLoadable},
        {"no data records", {"S00600004844521B", "S9030000FC", "", "comment"}, kNotLoadable},
        {"S3 does not count", {"S30700000000AABB93"}, kNotLoadable},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordKindOf(c.lines), c.kind) << c.name;
}

TEST(MakeRecordTelegramTest, AddressAndDataWithoutChecksumOrPage) {
    struct Case {
        const char* record;
        std::uint8_t kind;
        std::optional<std::string> telegram;
        std::uint16_t address;
        int dataLength;
    };
    const Case cases[] = {
        // Count 08: two address bytes, five data bytes, the checksum.
        {"S1080100AABBCCDDEEFA", kRecordsAsS1, "A20100AABBCCDDEE", 0x0100, 5},
        // The page byte 01 stays behind.
        {"S20601234501028D", kRecordsAsS2, "A223450102", 0x2345, 2},
        // No data at all: the address alone.
        {"S1031234B6", kRecordsAsS1, "A21234", 0x1234, 0},
        // Not sent: S2 lines of a kind-1 file, S0, S9, other lines.
        {"S20601234501028D", kRecordsAsS1, std::nullopt, 0, 0},
        {"S00600004844521B", kRecordsAsS1, std::nullopt, 0, 0},
        {"S9030000FC", kRecordsAsS1, std::nullopt, 0, 0},
        {"", kRecordsAsS1, std::nullopt, 0, 0},
        // A count the line does not hold is no record to send.
        {"S1090100AABB95", kRecordsAsS1, std::nullopt, 0, 0},
        {"S1020100", kRecordsAsS1, std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        const std::optional<RecordTelegram> t = MakeRecordTelegram(c.record, c.kind);
        ASSERT_EQ(t.has_value(), c.telegram.has_value());
        if (!t) continue;
        EXPECT_EQ(t->text, *c.telegram);
        EXPECT_EQ(t->address, c.address);
        EXPECT_EQ(t->dataLength, c.dataLength);
    }
}

TEST(RemoteImageTest, TelegramsAndReadBackLandInsideTheMemoryOnly) {
    RemoteImage image;
    image.StoreTelegram("A20100AABB");
    // A reply longer than the memory has room for: only FFFE and FFFF change.
    image.StoreHex(0xFFFE, "11223344556677");
    std::vector<std::uint8_t> expected(RemoteImage::kSize, 0);
    expected[0x0100] = 0xAA;
    expected[0x0101] = 0xBB;
    expected[0xFFFE] = 0x11;
    expected[0xFFFF] = 0x22;
    EXPECT_EQ(image.Bytes(), expected);
    image.Reset();
    // An erased controller answers 01B0 to the CRC request.
    EXPECT_EQ(protocol::CrcAsSent(image.Crc()), 0x01B0);
}

TEST(PercentOfRecordsTest, RoundsToTheNearest) {
    struct Case {
        std::size_t passed, count;
        int percent;
    };
    // 11 of 42: 26.19; 1 of 8: 12.5 rounds up; 41 of 42: 97.6.
    const Case cases[] = {{11, 42, 26}, {1, 8, 13}, {41, 42, 98}, {3, 3, 100}, {0, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(PercentOfRecords(c.passed, c.count), c.percent) << c.passed;
}

}  // namespace
}  // namespace tavo::loader
