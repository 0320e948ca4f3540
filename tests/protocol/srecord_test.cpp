#include "protocol/srecord.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavo::protocol {
namespace {

TEST(FormatSRecordTest, CountAndChecksumComeFromWhatIsWritten) {
    struct Case {
        char type;
        std::uint32_t address;
        int digits;
        const char* data;
        const char* line;
    };
    const Case cases[] = {
        // 05+00+00+AA+BB = 16A, low byte 6A, complement 95.
        {'1', 0x0000, 4, "AABB", "S1050000AABB95"},
        // 06+00+00+48+44+52 = E4, complement 1B: the header "HDR".
        {'0', 0x0000, 4, "484452", "S00600004844521B"},
        // 05+01+00+00+12 = 18, complement E7: six address digits.
        {'2', 0x010000, 6, "12", "S20501000012E7"},
        // 03+00+00 = 03, complement FC: no data.
        {'9', 0x0000, 4, "", "S9030000FC"},
        // 0C+7F+00 + "MIXER2  " + 00 = 282, complement of 82 is 7D.
        {'1', 0x7F00, 4, "4D4958455232202000", "S10C7F004D49584552322020007D"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatSRecord(c.type, c.address, c.digits, c.data), c.line) << c.line;
        EXPECT_EQ(CheckSRecordLine(c.line), SRecordCheck::Good) << c.line;
    }
}

TEST(FormatSRecordTest, NoRecordPassesWhatItsOneByteCountCanSay) {
    // S1: 2 address bytes + 252 data bytes + checksum = FF, the most there is.
    const std::string fits(2 * 252, 'A');
    const std::optional<std::string> largest = FormatSRecord('1', 0x1000, 4, fits);
    ASSERT_TRUE(largest);
    EXPECT_EQ(largest->substr(0, 4), "S1FF");
    EXPECT_EQ(CheckSRecordLine(*largest), SRecordCheck::Good);
    // One data byte more, or the same data behind a 3-byte address: 100
    // (hex), which a count written modulo 256 would turn into 00.
    EXPECT_FALSE(FormatSRecord('1', 0x1000, 4, fits + "AA"));
    EXPECT_FALSE(FormatSRecord('2', 0x010000, 6, fits));
    // An S0 header text of 253 characters.
    EXPECT_FALSE(FormatSRecord('0', 0, 4, std::string(2 * 253, '4')));
}

TEST(CheckSRecordLineTest, TellsEachFaultApart) {
    struct Case {
        const char* line;
        SRecordCheck check;
    };
    const Case cases[] = {
        {"S1050000AABB96", SRecordCheck::BadChecksum},
        {"S1060000AABB95", SRecordCheck::BadCount},
        {"S1040000AABB95", SRecordCheck::BadCount},
        {"S1050000AABG95", SRecordCheck::BadDigits},
        {"S1050000aabb95", SRecordCheck::BadDigits},
        {"S1050000AABB9", SRecordCheck::BadDigits},
        {"S10300", SRecordCheck::BadDigits},
        {"S4050000AABB95", SRecordCheck::NotARecord},
        {"s1050000AABB95", SRecordCheck::NotARecord},
        {"", SRecordCheck::NotARecord},
        {"TAVO-100 V1", SRecordCheck::NotARecord},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CheckSRecordLine(c.line), c.check) << c.line;
    }
}

// A tool that has read S-records for decades agrees with ours.
TEST(FormatSRecordTest, SrecInfoReadsOurRecordsWithoutComplaint) {
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tavo_srecord_" + std::to_string(::getpid()) + ".s19")).string();
    {
        std::ofstream out(path, std::ios::binary);
        out << *FormatSRecord('0', 0, 4, "54383330") << "\r\n";
        for (std::uint32_t a = 0xFFF0; a < 0x10030; a += 0x10) {
            out << *FormatSRecord(a > 0xFFFF ? '2' : '1', a, a > 0xFFFF ? 6 : 4, "00112233445566778899AABBCCDDEEFF")
                << "\r\n";
        }
        out << *FormatSRecord('9', 0x1000, 4, "") << "\r\n";
    }
    const std::string command = "srec_info '" + path + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    const int status = ::pclose(pipe);
    std::remove(path.c_str());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("Header: \"T830\""), std::string::npos) << output;
    EXPECT_NE(output.find("00FFF0 - 01002F"), std::string::npos) << output;
    EXPECT_NE(output.find("Execution Start Address: 00001000"), std::string::npos) << output;
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
}

}  // namespace
}  // namespace tavo::protocol
