#include "tools/loader/object_conversion.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace tavo::loader {
namespace {

// A small model whose line lengths all differ: program 10, text 7, data
// file 8, data field 6, address 5.
TargetEntry SmallModel() {
    TargetEntry e;
    e.CabeceraObj = "TAVO-T V1";
    e.Version = 1;
    e.Inicio = "T83";
    e.LonPrograma = 10;
    e.IniPrograma = 0x1000;
    e.IncPrograma = 6;
    e.LonVector = 4;
    e.IniTextos = 0x2000;
    e.IncTextos = 5;
    e.LonFichero = 8;
    e.IniFichero = 0x3000;
    e.IncFichero = 3;
    e.LonCampo = 6;
    e.IniCampo = 0x4000;
    e.IncCampo = 3;
    e.LonComando = 5;
    e.IniNombre = 0x7F00;
    e.Final = 0x1000;
    return e;
}

// Vector n is 0A00 + n.
std::string Vectors(int digits) {
    std::string table;
    char v[16];
    for (int n = 0; n < 100; ++n) {
        std::snprintf(v, sizeof v, "%0*X", digits, 0x0A00 + n);
        table += v;
    }
    return table;
}

TEST(ConvertObjectLinesTest, EveryKindOfLineLandsAtItsAddress) {
    const std::vector<std::string> lines = {"TAVO-T V1", "0212345678", "*0010",    "05abcdef01",
                                            "\"AbC d\"",  "01A1B2C3",   "0A0B0C"};
    const ConversionResult r = ConvertObjectLines(lines, 1, SmallModel(), Vectors(4), RecordProgramName("/p/MIXER2.ppr"));
    ASSERT_FALSE(r.failure);
    // Checksums worked out by hand from the bytes of each line.
    const std::vector<std::string> expected = {
        "S00600005438333A",            // "T83"
        "S10910000A0212345678C6",      // slot 02: vector 0A02, then the operand words
        "S10910600A05ABCDEF010F",      // *0010: 10 x 6 + 1000 = 1060
        "S108200041624320646D",        // the text between the quotes
        "S1063003A1B2C3B0",            // file 1: 1 x 3 + 3000
        "S10640000A0B0C98",            // the field line as it stands
        "S10C7F004D49584552322020007D",// MIXER2 and two blanks, then 00
        "S9031000EC",
    };
    EXPECT_EQ(r.records, expected);
}

TEST(ConvertObjectLinesTest, AddressPastFFFFTurnsToS2FromThatRecordOn) {
    TargetEntry e = SmallModel();
    e.IniPrograma = 0xFFFA;
    const ConversionResult r = ConvertObjectLines({"0100000000", "0100000000"}, 0, e, Vectors(4), "X");
    ASSERT_FALSE(r.failure);
    ASSERT_EQ(r.records.size(), 5u);
    EXPECT_EQ(r.records[1], "S109FFFA0A0100000000F2");
    EXPECT_EQ(r.records[2], "S20A0100000A0100000000E9");
}

TEST(ConvertObjectLinesTest, VectorWidthFollowsTheBytesPerProgramRecord) {
    TargetEntry e = SmallModel();
    e.IncPrograma = 7;
    ConversionResult r = ConvertObjectLines({"0212345678"}, 0, e, Vectors(4), "X");
    ASSERT_FALSE(r.failure);
    EXPECT_EQ(r.records[1], "S10A1000000A0212345678C5");
    // Six-digit vectors into six bytes: cut from the left.
    e.IncPrograma = 6;
    e.LonVector = 6;
    r = ConvertObjectLines({"0212345678"}, 0, e, Vectors(6), "X");
    ASSERT_FALSE(r.failure);
    EXPECT_EQ(r.records[1], "S10910000A0212345678C6");
}

TEST(ConvertObjectLinesTest, HeaderAloneGivesHeaderNameAndEnd) {
    const ConversionResult r = ConvertObjectLines({"TAVO-T V1"}, 1, SmallModel(), Vectors(4), "MIXER2  ");
    ASSERT_FALSE(r.failure);
    ASSERT_EQ(r.records.size(), 3u);
    EXPECT_EQ(r.records[1].substr(0, 8), "S10C7F00");
    EXPECT_EQ(r.records[2], "S9031000EC");
}

TEST(ConvertObjectLinesTest, LinesThatCannotMakeASoundRecordAreNamed) {
    struct Case {
        std::vector<std::string> lines;
        std::size_t failedLine;
    };
    const Case cases[] = {
        {{"0212345678", "0123"}, 1},        // a length no kind has
        {{"02123456G8"}, 0},                // operand that is not hex
        {{"X212345678"}, 0},                // slot that is not decimal
        {{"*00G0"}, 0},                     // address that is not hex
        {{"0A0B0Z"}, 0},                    // field that is not hex
        {{"0212345678", "ZZA1B2C3"}, 1},    // data file number that is not decimal
    };
    for (const auto& c : cases) {
        const ConversionResult r = ConvertObjectLines(c.lines, 0, SmallModel(), Vectors(4), "X");
        ASSERT_TRUE(r.failure) << c.lines.back();
        EXPECT_EQ(r.failure->lineIndex, c.failedLine) << c.lines.back();
        EXPECT_TRUE(r.records.empty());
    }
}

// A table built in code is not checked as the read one is: the conversion
// itself never cuts a line shorter than its leading digits, nor writes a
// record longer than its one-byte count can say.
TEST(ConvertObjectLinesTest, LinesTooShortAndRecordsTooLongForTheModelFailWithTheirLine) {
    struct Case {
        const char* name;
        TargetEntry model;
        std::vector<std::string> lines;
        std::size_t failedLine;
    };
    TargetEntry oneCharacterProgram = SmallModel();
    oneCharacterProgram.LonPrograma = 1;
    TargetEntry oneCharacterFile = SmallModel();
    oneCharacterFile.LonFichero = 1;
    // Step 251 and 20 digits: 2 address bytes, 247 of vector, 9 of operands
    // and the checksum make 259 bytes.
    TargetEntry longProgram = SmallModel();
    longProgram.IncPrograma = 251;
    longProgram.LonPrograma = 20;
    TargetEntry longText = SmallModel();
    longText.IncTextos = 253;
    TargetEntry longStart = SmallModel();
    longStart.Inicio = std::string(253, 'T');
    const Case cases[] = {
        {"program line of one character", oneCharacterProgram, {"0A0B0C", "7"}, 1},
        {"data-file line of one character", oneCharacterFile, {"5"}, 0},
        {"program record over 255 bytes", longProgram, {"*0001", "021234567812345678AB"}, 1},
        {"text record over 255 bytes", longText, {"\"" + std::string(253, 'x') + "\""}, 0},
        {"start text over 252 characters", longStart, {"0212345678"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ConversionResult r = ConvertObjectLines(c.lines, 0, c.model, Vectors(4), "X");
        ASSERT_TRUE(r.failure);
        EXPECT_EQ(r.failure->lineIndex, c.failedLine);
        EXPECT_TRUE(r.records.empty());
    }
}

TEST(ConvertObjectLinesTest, AddressLengthWithoutStarIsSkipped) {
    const ConversionResult r = ConvertObjectLines({"+0010", "0100000000"}, 0, SmallModel(), Vectors(4), "X");
    ASSERT_FALSE(r.failure);
    EXPECT_EQ(r.records[1].substr(0, 8), "S1091000");
}

TEST(RecordProgramNameTest, TitleUpToFirstDotCutAndPadded) {
    EXPECT_EQ(RecordProgramName("/home/t/MIXER2.ppr"), "MIXER2  ");
    EXPECT_EQ(RecordProgramName("/home/t/LONGPROGRAM.v2.ppr"), "LONGPROG");
    EXPECT_EQ(RecordProgramName("/home/t.d/A.ppr"), "A       ");
}

TEST(ClassifyObjectLineTest, LengthZeroNeverMatches) {
    TargetEntry e = SmallModel();
    e.LonFichero = 0;
    e.LonCampo = 0;
    EXPECT_EQ(ClassifyObjectLine("", e), ObjectLineKind::None);
    EXPECT_EQ(ClassifyObjectLine("01A1B2C3", e), ObjectLineKind::None);
    EXPECT_EQ(ClassifyObjectLine("0212345678", e), ObjectLineKind::Program);
}

}  // namespace
}  // namespace tavo::loader
