/*
 * Fields of a setup image are shown as text, changed from typed text, and looked up through the
 * description tables. Positions count from the start of the file, so 12 is the first image byte
 * and 14 is image[2]. Type 0 is a text of given length; types 1, 2 and 3 are numbers with one
 * format byte and 1, 2 or 4 bytes of magnitude. ParseSetupValue returns nothing on success and
 * otherwise a refusal with a message key, leaving the image untouched.
 */
#include "tools/setup/setup_values.h"

#include <gtest/gtest.h>

namespace tavo::setup {
namespace {

// A number field at position 12 (the image's first byte): format byte, then
// the magnitude high byte first.
std::string Number(std::uint8_t format, std::initializer_list<int> magnitude) {
    std::string image(1, static_cast<char>(format));
    for (int b : magnitude) image.push_back(static_cast<char>(b));
    return image;
}

TEST(SetupValues, NumbersShowTheirDecimalsAndSign) {
    struct Case {
        std::string image;
        std::uint8_t type;
        const char* shown;
    };
    // The low bits of the format byte give the decimals and 0x10 the minus sign: 0x04D2 is 1234,
    // shown with two decimals as 12.34. The sign stays even on zero, and the bits in 0xE0 are
    // ignored. One byte of 0xFF reads as 255, but four-byte values are read as signed, so
    // 0xFFFFFFFE shows -2.
    const Case cases[] = {
        {Number(0x02, {0x00, 0x05}), 2, "0.05"},
        {Number(0x02, {0x04, 0xD2}), 2, "12.34"},
        {Number(0x01, {0x00, 0xFA}), 2, "25.0"},
        {Number(0x00, {0xFF}), 1, "255"},
        {Number(0x10, {0x07}), 1, "-7"},
        {Number(0x13, {0x00}), 1, "-0.000"},
        {Number(0xE0, {0x00, 0x00, 0x0B, 0xB8}), 3, "3000"},
        {Number(0x00, {0xFF, 0xFF, 0xFF, 0xFE}), 3, "-2"},
        {Number(0x00, {0x01}), 4, ""},
        // Too short for its type: shown empty, never read past the image.
        {Number(0x00, {0x01}), 2, ""},
        {Number(0x00, {0x01, 0x02, 0x03}), 3, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSetupValue(c.image, 12, c.type, 0), c.shown) << c.shown << " type " << int(c.type);
}

TEST(SetupValues, TypedNumbersAreCheckedAgainstTypeDecimalsAndRange) {
    struct Case {
        std::uint8_t type;
        std::uint8_t decimals;
        const char* typed;
        const char* refusal;  // nullptr: accepted
        const char* shownAfter;
    };
    // The limit applies to the stored magnitude, after scaling by the decimals: 3276.8 with one
    // decimal would be 32768, one over. The long row of nines must be refused as too large, not
    // wrap round. Refused rows show the zero that was there before.
    const Case cases[] = {
        {2, 1, "25", nullptr, "25.0"},
        {2, 1, " 25.5 ", nullptr, "25.5"},
        {2, 1, "25.05", "Dlg3.Error.Decimales.", "0.0"},
        {2, 2, "-.5", nullptr, "-0.50"},
        {1, 0, "127", nullptr, "127"},
        {1, 0, "128", "Dlg3.Error.Limites.", "0"},
        {1, 0, "3.", "Dlg3.Error.NoDecimales.", "0"},
        {1, 0, "3.5", "Dlg3.Error.NoDecimales.", "0"},
        {1, 0, "-7", nullptr, "-7"},
        {2, 0, "32767", nullptr, "32767"},
        {2, 0, "32768", "Dlg3.Error.Limites.", "0"},
        {2, 1, "3276.8", "Dlg3.Error.Limites.", "0.0"},
        {3, 0, "2147483647", nullptr, "2147483647"},
        {3, 0, "2147483648", "Dlg3.Error.Limites.", "0"},
        {3, 0, "99999999999999999999999", "Dlg3.Error.Limites.", "0"},
        {3, 3, "-1.5", nullptr, "-1.500"},
        {2, 2, "1.2.3", "Dlg3.Error.NoNumero.", "0.00"},
        {2, 0, "1-2", "Dlg3.Error.NoNumero.", "0"},
        {2, 0, "12a", "Dlg3.Error.NoNumero.", "0"},
        {2, 0, "", "Dlg3.Error.NoNumero.", "0"},
        {2, 0, "  ", "Dlg3.Error.NoNumero.", "0"},
        {2, 1, "-", "Dlg3.Error.NoNumero.", "0.0"},
        {2, 1, ".", "Dlg3.Error.NoNumero.", "0.0"},
    };
    for (const Case& c : cases) {
        // Stray high bits in the format byte are cleared by a store.
        std::string image = Number(static_cast<std::uint8_t>(0x60 | c.decimals), {0, 0, 0, 0});
        const auto refusal = ParseSetupValue(c.typed, image, 12, c.type, 0);
        if (c.refusal) {
            ASSERT_TRUE(refusal) << c.typed;
            EXPECT_EQ(refusal->key, c.refusal) << c.typed;
            // The stray 0x60 is still there, which proves that the refusal came before anything
            // was written.
            EXPECT_EQ(static_cast<std::uint8_t>(image[0]), 0x60 | c.decimals) << c.typed;
        } else {
            EXPECT_FALSE(refusal) << c.typed << " " << (refusal ? refusal->key : "");
            EXPECT_EQ(static_cast<std::uint8_t>(image[0]) & 0xE0, 0) << c.typed;
        }
        image[0] = static_cast<char>(image[0] & 0x1F);
        EXPECT_EQ(FormatSetupValue(image, 12, c.type, 0), c.shownAfter) << c.typed;
    }
}

TEST(SetupValues, NumbersAreStoredHighByteFirstAndOnlyInTheirBytes) {
    std::string image = "A" + Number(0x01, {0, 0}) + "Z";
    // The A in front moves the field to position 13, and A and Z would show a write outside it.
    // With one decimal 25 is stored as 250, which is 0xFA.
    ASSERT_FALSE(ParseSetupValue("25", image, 13, 2, 0));
    EXPECT_EQ(image, "A" + Number(0x01, {0x00, 0xFA}) + "Z");
    // The assignment inside the call resets the image first and then passes that same string on.
    // The minus goes into the format byte as 0x10, and the magnitude stays plain 3000, 0x0BB8.
    ASSERT_FALSE(ParseSetupValue("-3000", image = "A" + Number(0, {0, 0, 0, 0}) + "Z", 13, 3, 0));
    EXPECT_EQ(image, "A" + Number(0x10, {0x00, 0x00, 0x0B, 0xB8}) + "Z");
}

TEST(SetupValues, TextsArePaddedWithBlanksAndRefusedWhenTooLong) {
    std::string image = "xxPLANTA 1yy";
    EXPECT_EQ(FormatSetupValue(image, 14, 0, 8), "PLANTA 1");
    // The five bytes left over from PLANTA 1 must become blanks, or the old text would show behind
    // ABC.
    ASSERT_FALSE(ParseSetupValue("ABC", image, 14, 0, 8));
    EXPECT_EQ(image, "xxABC     yy");
    const auto refusal = ParseSetupValue("123456789", image, 14, 0, 8);
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal->key, "Dlg3.Error.Texto.");
    // The refusal carries the field's length, so the message can tell the user how many characters
    // fit.
    EXPECT_EQ(refusal->length, 8);
    EXPECT_EQ(image, "xxABC     yy");
    EXPECT_FALSE(ParseSetupValue("12345678", image, 14, 0, 8));
    EXPECT_EQ(image, "xx12345678yy");
    // A zero byte ends the text early.
    EXPECT_EQ(FormatSetupValue(std::string("ab\0cd", 5), 12, 0, 5), "ab");
}

TEST(SetupValues, PositionsOutsideTheImageReadEmptyAndStoreNothing) {
    struct Case {
        std::uint16_t position;
        std::uint8_t type;
        std::uint8_t length;
    };
    // The image covers positions 12 to 19. 0 and 11 lie in the header and 20 is just past the end.
    // The next four start inside but end at 20: type 3 at 16, for example, needs five bytes. 65535
    // would wrap to a small number if the end were worked out in 16 bits.
    const Case cases[] = {{0, 0, 2}, {11, 1, 0}, {20, 0, 1}, {18, 0, 3}, {19, 1, 0}, {18, 2, 0}, {16, 3, 0}, {65535, 3, 0}};
    const std::string before(8, '\x01');
    for (const Case& c : cases) {
        std::string image = before;
        EXPECT_EQ(FormatSetupValue(image, c.position, c.type, c.length), "") << c.position;
        EXPECT_TRUE(ParseSetupValue("1", image, c.position, c.type, c.length)) << c.position;
        EXPECT_EQ(image, before) << c.position;
    }
}

// Two entries with 8-byte names and 2 options of 6 bytes.
SetupState TwoEntries() {
    SetupState s;
    s.header = {"3612", 2, 8, 2, 6};
    // Names sit in cells of 8 bytes and options in cells of 6, with no separators. The lengths are
    // given explicitly because of the zero byte after "Idioma:".
    s.literalTexts = std::string("Idioma:\0Consigna", 16);
    s.optionTexts = std::string(" Es   Ingl  ", 12);
    // Byte 0 picks the name, bytes 1 and 2 the first option and how many there are, byte 4 the
    // type, and the last byte the position. Entry 0 thus chooses between two options at 12, and
    // entry 1 is a one-byte number at 13.
    const unsigned char records[2][10] = {{0, 0, 2, 0, 0, 0, 0, 0, 0, 12}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 13}};
    s.descriptions.assign(reinterpret_cast<const char*>(records), sizeof records);
    s.Take(s.header, std::string("\x01\x00\x2A", 3));
    return s;
}

TEST(SetupValues, NamesOptionsAndPrintedLinesComeFromTheTables) {
    SetupState s = TwoEntries();
    EXPECT_EQ(EntryName(s, 0), "Idioma");
    EXPECT_EQ(EntryName(s, 1), "Consigna");
    const auto field = FieldOf(s, 0);
    ASSERT_TRUE(field);
    EXPECT_EQ(OptionTexts(s, *field), (std::vector<std::string>{"Es", "Ingl"}));
    // The image byte at 12 is 1, which picks the second option. The printed line keeps the colon
    // that EntryName drops.
    EXPECT_EQ(EntryLine(s, 0), "Idioma:  Ingl");
    EXPECT_EQ(EntryLine(s, 1), "Consigna  42");
    EXPECT_TRUE(StoreOption(s, *field, 0));
    EXPECT_EQ(EntryLine(s, 0), "Idioma:  Es");
    // Two options mean indexes 0 and 1. Index 2 is refused, and the 0 stored just before stays.
    EXPECT_FALSE(StoreOption(s, *field, 2));
    EXPECT_EQ(s.image[0], 0);
    EXPECT_FALSE(FieldOf(s, 2));
}

TEST(SetupValues, IndexesFromTheDescriptionsStayInsideTheTables) {
    SetupState s = TwoEntries();
    // Literal 2 past the entries, options 1..3 past the two there are,
    // a position past the image, and a record cut short.
    const unsigned char records[2][10] = {{2, 1, 3, 0, 0, 0, 0, 0, 0, 12}, {1, 0, 0, 0, 1, 0, 0, 0, 0, 200}};
    s.descriptions.assign(reinterpret_cast<const char*>(records), sizeof records);
    EXPECT_EQ(EntryName(s, 2), "");
    const auto field = FieldOf(s, 0);
    ASSERT_TRUE(field);
    EXPECT_EQ(OptionTexts(s, *field), (std::vector<std::string>{"Ingl", "", ""}));
    EXPECT_EQ(EntryLine(s, 0), "  ");  // index 1 chosen, yet no name
    EXPECT_EQ(EntryLine(s, 1), "Consigna  ");
    // The image has three bytes, positions 12 to 14, so at 99 there is no stored choice to return.
    EXPECT_FALSE(StoredOption(s, {0, 0, 2, 0, 0, 99}));
    // Fifteen bytes hold the first record and half of the second, which then counts as absent
    // instead of being read past the end.
    s.descriptions.resize(15);
    EXPECT_FALSE(FieldOf(s, 1));
    EXPECT_EQ(EntryLine(s, 1), "");
    // Ten entries go on a tab, rounded up, so 25 need three; with no entries there is still one
    // tab.
    EXPECT_EQ(EditTabCount(0), 1);
    EXPECT_EQ(EditTabCount(10), 1);
    EXPECT_EQ(EditTabCount(25), 3);
}

}  // namespace
}  // namespace tavo::setup
