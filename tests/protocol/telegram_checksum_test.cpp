#include "protocol/telegram_checksum.h"

#include <gtest/gtest.h>

#include <string>

namespace tavo::protocol {
namespace {

struct SlashCase {
    const char* text;
    const char* framed;
};

// Sums worked by hand, pair by pair, after the "/".
const SlashCase kSlashCases[] = {
    {"/0517001008", "/051700100834;"},   // 05+17+00+10+08 = 34
    {"/0511FF", "/0511FF15;"},           // reset: 05+11+FF = 115
    {"/059101", "/05910197;"},           // erase: 05+91+01 = 97
    {"/1011FF", "/1011FF20;"},           // peripheral 10 counts 16: 10+11+FF = 120
    {"/0511F", "/0511F25;"},             // lone last character is one digit: 05+11+F = 25
    {"/05a1ff", "/05a1ffA5;"},           // lower-case digits in, upper-case checksum out: 05+A1+FF = 1A5
    {"/051G2X", "/051G2X08;"},           // a pair counts its digits before a stray character: 05+1+2
    {"/05G1", "/05G105;"},               // stray first character: the pair counts 0
    {"/", "/00;"},
};

TEST(AddChecksumTest, AppendsPairSumModulo256AndTerminator) {
    for (const auto& c : kSlashCases) {
        EXPECT_EQ(AddChecksum(c.text), c.framed) << c.text;
        EXPECT_EQ(AddChecksum16(c.text), c.framed) << c.text;
    }
}

TEST(AddChecksumTest, SixteenBitVariantWrapsPastThe128PairsItsSumCouldHold) {
    // 200 pairs FF after peripheral 00: 200 * FF = 51000 = C738, low byte 38.
    std::string text = "/00";
    for (int i = 0; i < 200; ++i) text += "FF";
    EXPECT_EQ(AddChecksum16(text), text + "38;");
    EXPECT_EQ(AddChecksum(text), text + "38;");
}

struct DollarCase {
    std::string text;
    std::string framed;
};

TEST(AddAsciiChecksumTest, AppendsCharacterCodeSumAndLineFeed) {
    const DollarCase cases[] = {
        {"$05NAM", "$05NAM65\n"},        // 36+48+53+78+65+77 = 357 = 165
        {"$05VER", "$05VER76\n"},        // 36+48+53+86+69+82 = 374 = 176
        {"$05\xF3", "$05\xF3" "7C\n"},   // code page byte F3 counts 243: 380 = 17C
        {"$" + std::string(300, 'z'), "$" + std::string(300, 'z') + "1C\n"},  // 36 + 300*122 = 36636 = 8F1C
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AddAsciiChecksum(c.text), c.framed) << c.text.substr(0, 10);
    }
}

}  // namespace
}  // namespace tavo::protocol
