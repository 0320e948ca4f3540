/*
 * Feeds stored reply telegrams to DecodeRegisterReply and compares the lines it makes for the two
 * lists of a window. The reply code fixes the width and meaning of each value, the window's type
 * chooses the section in which labels are looked up, and the window's program decides whether they
 * are used at all. A card descriptor sends the values after the inputs to the second list when
 * that list is visible. The helpers build replies and label contexts, so each test shows only what
 * it varies.
 */
#include "workstation/monitor/register_reply.h"

#include <gtest/gtest.h>

#include <map>

namespace tavo::monitor {
namespace {

using Lines = std::vector<std::string>;

// Replies as the engine stores them: "/", peripheral, code, first register,
// values, two unused characters, checksum, ";". The decoder reads neither
// the unused characters nor the checksum, so "00" stands in for both here.
std::string Reply(const std::string& code, const std::string& first, const std::string& values) {
    return "/05" + code + first + values + "00" + "00;";
}

// Without a lookup function the decoder must still work and show bare register numbers.
ReplyContext NoLabels() { return {"", false, nullptr}; }

// The editor's label table: program "PLANTA", BOMBA on relay 17, NIVEL on integer 40.
ReplyContext Labels(bool only) {
    // The table is static, so it outlives this call and the returned lambda can use it without
    // capturing it.
    static const std::map<std::pair<std::string, long>, std::string> table{
        {{"RELES", 17}, "BOMBA"}, {{"ENTEROS", 40}, "NIVEL"}, {{"FLOATS", 8}, "CAUDAL"}};
    return {"PLANTA", only, [](std::string_view section, long number) -> std::optional<std::string> {
                const auto it = table.find({std::string(section), number});
                if (it == table.end()) return std::nullopt;
                return it->second;
            }};
}

// A relay takes two hex digits and only FF is On, so 01 reads as Off. An integer takes four as a
// signed 16-bit number: 8000 is -32768. A float takes eight as an IEEE single, shown with four
// decimals.
TEST(RegisterReplyTest, DecodesTheValuesOfEachReplyCode) {
    const ReplyWindow relays{"REG_RELAYS", "", "", false};
    auto lines = DecodeRegisterReply(Reply("96", "0010", "FF" "00" "01"), relays, NoLabels());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->main, (Lines{"16>On", "17>Off", "18>Off"}));
    EXPECT_TRUE(lines->clearAux);

    const ReplyWindow integers{"REG_INTEGERS", "", "", false};
    lines = DecodeRegisterReply(Reply("97", "0028", "0010" "7FFF" "8000" "FFFF"), integers, NoLabels());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->main, (Lines{"40>16", "41>32767", "42>-32768", "43>-1"}));

    // The second list is visible here, so leaving it alone is the result of the reply code and not
    // of a hidden list.
    const ReplyWindow floats{"REG_FLOATS", "", "", true};
    lines = DecodeRegisterReply(Reply("9B", "0008", "3F800000" "C0200000"), floats, NoLabels());
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->main, (Lines{"8>1.0000", "9>-2.5000"}));
    EXPECT_FALSE(lines->clearAux) << "a float reply leaves the second list alone";

    // Code 90 gives no result at all, which callers must tell apart from a result without lines.
    EXPECT_FALSE(DecodeRegisterReply("/0590" "3601" "0000;", relays, NoLabels())) << "not a register reply";
}

TEST(RegisterReplyTest, ShowsProgramLabelsOnlyForTheWindowsProgram) {
    ReplyWindow relays{"REG_RELAYS", "PLANTA", "", false};
    const std::string reply = Reply("96", "0010", "FF00");
    EXPECT_EQ(DecodeRegisterReply(reply, relays, Labels(false))->main, (Lines{"16>On", "17-BOMBA>Off"}));
    // With the flag set, registers without a label are dropped, so 16 disappears and 17 stays.
    EXPECT_EQ(DecodeRegisterReply(reply, relays, Labels(true))->main, (Lines{"17-BOMBA>Off"}));

    relays.programName = "OTRO";
    EXPECT_EQ(DecodeRegisterReply(reply, relays, Labels(false))->main, (Lines{"16>On", "17>Off"}));
    // For another program no label applies, and showing labelled registers only leaves nothing.
    EXPECT_TRUE(DecodeRegisterReply(reply, relays, Labels(true))->main.empty());
}

// Code and type must fit together: TIM has a section with 97 but none with 96. An empty section
// means that no label is looked up.
TEST(RegisterReplyTest, TheWindowTypeChoosesTheLabelSection) {
    struct Case {
        const char* code;
        const char* type;
        const char* section;
    } cases[] = {
        {"96", "REG_RELAYS", "RELES"},        {"96", "REG_Relays", "RELES"},
        {"96", "IN_DIGITAL", "ENTRADAS DIGITALES"}, {"96", "OUT_DIGITAL", "SALIDAS DIGITALES"},
        {"97", "REG_INTEGERS", "ENTEROS"},    {"97", "REG_Integers", "ENTEROS"},
        {"97", "IN_AD", "ENTEROS"},           {"97", "TIM", "TEMPORIZADORES"},
        {"97", "CNT", "CONTADORES"},          {"97", "REG_EEPROMI", ""},
        {"9B", "REG_EEPROMF", "FLOATS"},      {"96", "TIM", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LabelSection(c.code, c.type), c.section) << c.code << " " << c.type;

    const ReplyWindow analog{"IN_AD", "PLANTA", "", false};
    EXPECT_EQ(DecodeRegisterReply(Reply("97", "0028", "0001"), analog, Labels(false))->main, (Lines{"40-NIVEL>1"}));
}

TEST(RegisterReplyTest, ExpansionCardsSplitInputsAndOutputs) {
    ReplyWindow card{"REG_Relays", "", "8-8", true};
    std::string values;
    for (int i = 0; i < 16; ++i) values += i % 2 ? "00" : "FF";
    // 03E8 is 1000. Even positions are On, so 1008, the first output, is On and 1015, the last, is
    // Off.
    const auto lines = DecodeRegisterReply(Reply("96", "03E8", values), card, NoLabels());
    ASSERT_EQ(lines->main.size(), 8u);
    ASSERT_EQ(lines->aux.size(), 8u);
    EXPECT_EQ(lines->main.front(), "1000>On");
    EXPECT_EQ(lines->aux.front(), "1008>On");
    EXPECT_EQ(lines->aux.back(), "1015>Off");

    card.auxVisible = false;
    // While the second list is hidden the descriptor has no effect and all 16 values stay in the
    // main list.
    EXPECT_EQ(DecodeRegisterReply(Reply("96", "03E8", values), card, NoLabels())->main.size(), 16u);
}

// 1009 is the second line shown but the tenth value. Counting shown lines would put it among the
// eight inputs.
TEST(RegisterReplyTest, SkippedValuesStillCountTowardsTheSecondList) {
    // Label on input 2 and output 2 only: ordinal, not shown lines, picks the list.
    const ReplyContext context{"P", true, [](std::string_view, long n) -> std::optional<std::string> {
                                   if (n == 1001 || n == 1009) return "L" + std::to_string(n);
                                   return std::nullopt;
                               }};
    const ReplyWindow card{"REG_Relays", "P", "8-8", true};
    // 32 zeros are 16 relays of two digits, all Off.
    const auto lines = DecodeRegisterReply(Reply("96", "03E8", std::string(32, '0')), card, context);
    EXPECT_EQ(lines->main, (Lines{"1001-L1001>Off"}));
    EXPECT_EQ(lines->aux, (Lines{"1009-L1009>Off"}));
}

TEST(RegisterReplyTest, NeverReadsThePairsBeforeTheChecksumAsAValue) {
    const ReplyWindow relays{"REG_RELAYS", "", "", false};
    // A reply whose last value stands directly before the checksum loses it.
    EXPECT_EQ(DecodeRegisterReply("/05960010FF0000;", relays, NoLabels())->main, (Lines{"16>On"}));
}

// Registers are unsigned, so 7FFF is followed by 32768 and not by a negative number. After 65535
// the second value has no register left and is dropped.
TEST(RegisterReplyTest, RegisterNumbersRunToTheLastAddressableRegister) {
    const ReplyWindow relays{"REG_RELAYS", "", "", false};
    EXPECT_EQ(DecodeRegisterReply(Reply("96", "7FFF", "FF00"), relays, NoLabels())->main,
              (Lines{"32767>On", "32768>Off"}));
    EXPECT_EQ(DecodeRegisterReply(Reply("96", "FFFF", "FF00"), relays, NoLabels())->main, (Lines{"65535>On"}));
}

}  // namespace
}  // namespace tavo::monitor
