#include "workstation/monitor/device_replies.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

// Replies as the controller sends them: "/", peripheral, code, data, the two
// unused characters "00", checksum and ";". The checksum is never read here,
// so "CS" stands in for it.

TEST(DeviceRepliesTest, ModelReplyGivesVersionText) {
    const auto model = DecodeModelReply("/0590" "3612" "00" "CS;");
    ASSERT_TRUE(model);
    EXPECT_EQ(model->modelCode, "36");
    EXPECT_EQ(model->version, "T36-v1.2");
    EXPECT_FALSE(DecodeModelReply("/0597" "3612" "00" "CS;"));  // another code
    EXPECT_FALSE(DecodeModelReply("/0590" "3"));                // cut short
}

TEST(DeviceRepliesTest, ErrorRelayValuesGoToTheRelayTheirMaskLetterNames) {
    struct Case {
        const char* mask;
        const char* values;
        RelayTexts expected;
    };
    const Case cases[] = {
        {"BDOLAS", "FF00", {"255", "0", "", "", "", ""}},
        // S, A, L, O, D, B: the first value is the subroutine relay.
        {"SALODB", "FF00", {"", "", "", "", "0", "255"}},
        // A mask shorter than the reply: the extra values are ignored.
        {"BD", "FF00FFFF", {"255", "0", "", "", "", ""}},
        // A letter that names no relay skips its value.
        {"BXO", "0001FF", {"0", "", "255", "", "", ""}},
    };
    for (const Case& c : cases) {
        RelayTexts texts;
        ApplyErrorRelayReply(std::string("/0596" "00C8") + c.values + "00" "CS;", c.mask, texts);
        EXPECT_EQ(texts, c.expected) << c.mask << " " << c.values;
    }
}

TEST(DeviceRepliesTest, RelayStatesAndTheToolbarCondition) {
    EXPECT_EQ(StateOfRelay(0, "255"), RelayState::Ok);      // battery good
    EXPECT_EQ(StateOfRelay(0, "0"), RelayState::Active);    // battery low
    EXPECT_EQ(StateOfRelay(3, "0"), RelayState::Ok);
    EXPECT_EQ(StateOfRelay(3, "255"), RelayState::Active);
    EXPECT_EQ(StateOfRelay(5, ""), RelayState::Unknown);
    EXPECT_TRUE(AnyRelayActive({"255", "0", "0", "0", "0", "255"}));
    EXPECT_FALSE(AnyRelayActive({"255", "0", "0", "0", "0", "0"}));
    EXPECT_TRUE(AnyRelayActive({"0", "0", "0", "0", "0", "0"}));
    // A relay the mask never names stays unknown, which counts as active.
    EXPECT_TRUE(AnyRelayActive({"255", "0", "0", "0", "0", ""}));
}

TEST(DeviceRepliesTest, ClockFieldsLoseTheirLeadingZeros) {
    EXPECT_EQ(DecodeClockReply("/059D" "07301224120703" "00" "CS;"),
              (std::vector<std::string>{"7", "30", "12", "24", "12", "7", "3"}));
    // A field that is not a number stays as it came.
    EXPECT_EQ(DecodeClockReply("/059D" "0A00" "00" "CS;"), (std::vector<std::string>{"0A", "0"}));
}

TEST(DeviceRepliesTest, ExpansionMapItemsAndCardEntries) {
    const std::vector<std::string> cards = {"AMPLIACION-16-96-?-?-E8S8-3-8-8", "AMPLIACION-17-97-?-?-AN4-5-4-4"};
    // First register 98 (0062), one slot holding card 3.
    auto items = ExpansionSlotItems("/0597" "0062" "0003" "00" "CS;");
    EXPECT_EQ(items, (std::vector<std::string>{"98-3"}));
    EXPECT_EQ(ExpansionCardEntries(items, cards), (std::vector<std::string>{"E8S8\\n0"}));
    // Empty slots add no entry; a card in slot 2.
    items = ExpansionSlotItems("/0597" "001F" "0000" "0000" "0005" "00" "CS;");
    EXPECT_EQ(items, (std::vector<std::string>{"31-0", "32-0", "33-5"}));
    EXPECT_EQ(ExpansionCardEntries(items, cards), (std::vector<std::string>{"AN4\\n2"}));
    // A code no card line has: nothing.
    EXPECT_TRUE(ExpansionCardEntries({"31-9"}, cards).empty());
}

TEST(DeviceRepliesTest, LedValuesAreOnOnlyAtFF) {
    const auto leds = DecodeLedReply("/0596" "000C" "FF" "01" "00" "00" "CS;");
    ASSERT_EQ(leds.size(), 3u);
    EXPECT_EQ(leds[0].reg, 12);
    EXPECT_TRUE(leds[0].on);
    EXPECT_EQ(leds[1].reg, 13);
    EXPECT_FALSE(leds[1].on);
    EXPECT_FALSE(leds[2].on);
}

TEST(DeviceRepliesTest, FrontPanelTextFromARegisterOrADisplayLine) {
    EXPECT_EQ(DecodeFrontPanelText("/0597" "0064" "FFFE" "00" "CS;"), "-2");
    // "98": the two characters of the request, then the line as pairs.
    EXPECT_EQ(DecodeFrontPanelText("/0598" "00" "484F4C41" "CS;"), "HOLA");
}

}  // namespace
}  // namespace tavo::monitor
