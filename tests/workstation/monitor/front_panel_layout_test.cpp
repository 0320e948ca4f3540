/*
 * Runs small INI texts through ReadFrontPanelLayout and checks the elements that come back
 * together with the telegrams that read their values. A text can add its read as soon as its line
 * is met, while LED registers are gathered, sorted and asked for in runs after the last line, so
 * the reads do not follow the order of the elements. LedReads and KeyForce are also called
 * directly, one with a register list and the other with the tag that the layout gives a key. Each
 * expected telegram ends in a checksum, the low byte of the sum of its hex pairs.
 */
#include "workstation/monitor/front_panel_layout.h"

#include <gtest/gtest.h>

namespace tavo::monitor {
namespace {

// One LED line that varies only in its register. The reader joins the A, X and COL fields into the
// element's tag, so Led(12) comes back as "R12-1-2-255-128".
std::string Led(int reg) {
    return "KIND-LED|C-/|COL-255-128|T-10|L-20|H-30|W-40|A-R" + std::to_string(reg) + "|X-1-2|F-/|S-0|B-0\r\n";
}

// The TAVO36 registers stand as 12, 10, 11, 20, 21, so the run from 10 to 12 appears only once
// they are sorted. K601 follows a blank line and must stay out of the section. The last line has
// no line break, which makes TAVO72 a section that ends with the text itself.
const std::string kIni =
    "[MAPESDEMEMORIA]\r\n"
    "MODELO-36-TAVO36\r\n"
    "\r\n"
    "[MASCARA TAVO36]\r\n"
    "IMG-\\Paneles\\P.png|T-300|L-15\r\n" +
    Led(12) + Led(10) + Led(11) + Led(20) +
    "K-led|C-/|COL-1-2|T-1|L-2|H-3|W-4|A-R21|X-0-0|F-/|S-0|B-0\r\n"
    "K-BUTTON|C-Pulsar|COL-0|T-1|L-2|H-3|W-4|A-K1|X-0-0|F-Arial|S-8|B-1\r\n"
    "K-TEXT|C-/|COL-65280|T-1|L-2|H-3|W-4|A-I100|X-0-0|F-Arial|S-8|B-1\r\n"
    "K-TEXT|C-/|COL-0|T-1|L-2|H-3|W-4|A-DIS2|X-0-0|F-Arial|S-8|B-0\r\n"
    "K-KEY|C-/|COL-0|T-1|L-2|H-3|W-4|A-K600|X-0-0|F-Arial|S-8|B-1\r\n"
    "\r\n"
    "K-KEY|C-Tarde|COL-0|T-1|L-2|H-3|W-4|A-K601|X-0-0|F-Arial|S-8|B-1\r\n"
    "[MASCARA TAVO72]\r\n"
    "IMG-/|T-0|L-0\r\n" +
    Led(7) + Led(9) + Led(9) +
    "K-TEXT|C-Fin|COL-0|T-1|L-2|H-3|W-4|A-S|X-0-0|F-Arial|S-8|B-0";

// Puts each telegram and its origin into one string, so a single comparison checks content, origin
// and order.
std::vector<std::string> Telegrams(const FrontPanelLayout& layout) {
    std::vector<std::string> t;
    for (const PanelTelegram& r : layout.reads) t.push_back(r.telegram + " " + r.origin);
    return t;
}

TEST(FrontPanelLayoutTest, ElementsAndTheirReadsInLineOrderThenTheLedRuns) {
    // The name matches [MASCARA TAVO36] although it is in lower case and has spaces around it.
    const FrontPanelLayout layout = ReadFrontPanelLayout(kIni, " tavo36 ", "05");
    ASSERT_TRUE(layout.found);
    // The error value converts to true when the reading went through, so the detail is printed
    // only if this check fails.
    EXPECT_TRUE(layout.error) << layout.error.detail;
    EXPECT_EQ(layout.picture, "\\Paneles\\P.png");
    EXPECT_EQ(layout.pictureTop, 300);
    EXPECT_EQ(layout.pictureLeft, 15);
    // Five LEDs (the lower-case kind too), two texts and a key, no button;
    // the blank line ends the section.
    ASSERT_EQ(layout.elements.size(), 8u);
    const PanelElement& led = layout.elements[0];
    EXPECT_EQ(led.kind, PanelElementKind::Led);
    EXPECT_EQ(led.tag, "R12-1-2-255-128");
    EXPECT_EQ(led.top, 10);
    EXPECT_EQ(led.width, 40);
    const PanelElement& value = layout.elements[5];
    EXPECT_EQ(value.kind, PanelElementKind::Text);
    // The index counts texts, not elements: I100 is the sixth element but the first text, and its
    // read is therefore named FRONTAL-TEXT-1.
    EXPECT_EQ(value.index, 1);
    EXPECT_EQ(value.caption, "");
    EXPECT_EQ(value.colour, 65280);
    EXPECT_TRUE(value.bold);
    const PanelElement& key = layout.elements[7];
    EXPECT_EQ(key.kind, PanelElementKind::Key);
    // A key keeps "/" as its caption, whereas the text above turns the same mark into an empty
    // one.
    EXPECT_EQ(key.caption, "/");
    EXPECT_EQ(key.tag, "K600-0-0");
    EXPECT_EQ(Telegrams(layout), (std::vector<std::string>{
                                     // 05 + 17 + 00 + 64 + 01 = 0x81
                                     "/0517006401" "81; FRONTAL-TEXT-1",
                                     // 05 + 18 + 02 = 0x1F
                                     "/051802" "1F; FRONTAL-TEXT-2",
                                     // 05 + 16 + 00 + 0A + 03 = 0x28: registers 10, 11, 12
                                     "/0516000A03" "28; FRONTAL-LED",
                                     // 05 + 16 + 00 + 14 + 02 = 0x31: registers 20, 21
                                     "/0516001402" "31; FRONTAL-LED"}));
}

TEST(FrontPanelLayoutTest, TheLastSectionRunsToTheEndOfTheFileAndRepeatsBreakRuns) {
    const FrontPanelLayout layout = ReadFrontPanelLayout(kIni, "TAVO72", "01");
    // The text with the tag S is an element but asks for nothing, so four elements give only three
    // telegrams.
    ASSERT_EQ(layout.elements.size(), 4u);
    EXPECT_EQ(layout.elements[3].caption, "Fin");
    // 7 and 9 are no run; 9 twice is two. 01 + 16 + 00 + 07 + 01 = 0x1F,
    // 01 + 16 + 00 + 09 + 01 = 0x21.
    EXPECT_EQ(Telegrams(layout), (std::vector<std::string>{"/01160007011F; FRONTAL-LED",
                                                           "/011600090121; FRONTAL-LED",
                                                           "/011600090121; FRONTAL-LED"}));
}

TEST(FrontPanelLayoutTest, NoSectionOrNoPeripheralMeansNoReads) {
    EXPECT_FALSE(ReadFrontPanelLayout(kIni, "TAVO99", "05").found);
    EXPECT_FALSE(ReadFrontPanelLayout(kIni, "", "05").found);
    // A peripheral of one digit cannot fill its two-digit field in a telegram. The elements are
    // still read, only the reads are left out.
    const FrontPanelLayout layout = ReadFrontPanelLayout(kIni, "TAVO36", "5");
    EXPECT_EQ(layout.elements.size(), 8u);
    EXPECT_TRUE(layout.reads.empty());
}

TEST(FrontPanelLayoutTest, AValueThatIsNoNumberEndsTheReadingWithoutTheLedRuns) {
    const std::string ini = "[MASCARA M]\r\nIMG-/|T-0|L-0\r\n" + Led(3) +
                            "K-TEXT|C-/|COL-0|T-1|L-2|H-3|W-4|A-I5|X-0-0|F-Arial|S-8|B-0\r\n"
                            // A comma ends the item: the caption's line lacks its colour.
                            "K-TEXT|C-Hola, mundo|COL-0|T-1|L-2|H-3|W-4|A-I6|X-0-0|F-Arial|S-8|B-0\r\n" +
                            Led(4);
    const FrontPanelLayout layout = ReadFrontPanelLayout(ini, "M", "01");
    EXPECT_FALSE(layout.error);
    // Led(3) and the I5 text come before the fault and stay; Led(4) is not reached. Register 3 has
    // no read either, because the LED runs are built only after the last line.
    EXPECT_EQ(layout.elements.size(), 2u);
    ASSERT_EQ(layout.reads.size(), 1u);  // the text read before the fault stays
    EXPECT_EQ(layout.reads[0].origin, "FRONTAL-TEXT-1");
}

TEST(FrontPanelLayoutTest, LongRunsAreSplitAtWhatOneTelegramCanAsk) {
    std::vector<long> regs;
    for (long r = 0; r < 300; ++r) regs.push_back(r);
    // The count has two hex digits, so one telegram asks for at most 255 registers. Of 0 to 299
    // the first takes 0 to 254, and the second starts at 255 (00FF) with the other 45 (2D).
    const auto reads = LedReads("01", regs);
    ASSERT_EQ(reads.size(), 2u);
    // Eleven characters cover the slash, the peripheral, the code, the first register and the
    // count, and leave out the checksum.
    EXPECT_EQ(reads[0].telegram.substr(0, 11), "/0116000" "0FF");
    EXPECT_EQ(reads[1].telegram.substr(0, 11), "/01160" "0FF2D");  // 255 on, 45 more
}

TEST(FrontPanelLayoutTest, KeysAreForcedOnlyWithARegister) {
    // 05 + 9C + 02 + 58 = 0xFB: register 600
    EXPECT_EQ(KeyForce("05", "K600-0-0"), "/059C0258" "FB;");
    EXPECT_EQ(KeyForce("05", "Kxx-0-0"), std::nullopt);
    // 70000 does not fit the four hex digits of a register, whose highest value is 65535.
    EXPECT_EQ(KeyForce("05", "K70000-0-0"), std::nullopt);
    EXPECT_EQ(KeyForce("5", "K600-0-0"), std::nullopt);
}

}  // namespace
}  // namespace tavo::monitor
