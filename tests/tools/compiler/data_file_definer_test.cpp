/*
 * Feeds FILE source lines to a DataFileDefiner and checks both results: the message keys passed to
 * the callback and the hex strings from ObjectRecords. DefineAll runs the lines in order on one
 * definer, because file numbers, data offsets and the field total carry over from line to line. A
 * fresh definer therefore starts each independent scenario. File records come first in the output,
 * and the field records of the files follow in definition order.
 */
#include "tools/compiler/data_file_definer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo::compiler {
namespace {

// The limits are exclusive: with 10 first, FILE 9 is taken and FILE 10 refused, and with 8 second,
// 8I is already an error.
constexpr std::array<std::int32_t, 6> kLimits{10, 8, 4, 30, 2, 2};

// Defines each line in turn and collects the message keys reported.
std::vector<std::string> DefineAll(DataFileDefiner& definer, std::initializer_list<const char*> lines) {
    std::vector<std::string> keys;
    for (const char* line : lines) {
        definer.Define(line, [&](const char* key) { keys.emplace_back(key); });
    }
    return keys;
}

TEST(DataFileDefiner, PlacesFilesOneAfterAnotherWithTheirFieldRecords) {
    DataFileDefiner definer(1, kLimits);
    EXPECT_TRUE(DefineAll(definer, {"  FILE 3,LEN=10,2I,5S", "\tfile 4, len=10, 2i, 5s"}).empty());
    // Read 04 0046 0007 000A 01 02 02 as file number, offset, bytes per record, LEN, type, field
    // count and index of the first field. 2I takes two bytes and 5S five, so a record has 7, and
    // file 3 uses 10 * 7 = 70 = 0x46 bytes, where file 4 starts. The outer parentheses keep the
    // commas in the braces from splitting the macro arguments.
    EXPECT_EQ((std::vector<std::string>{"0300000007000A010200", "0400460007000A010202", "000201", "000503",
                                        "000201", "000503"}),
              definer.ObjectRecords());
}

TEST(DataFileDefiner, ExtendedAreaWritesEightDigitOffsetsAndType) {
    DataFileDefiner definer(2, kLimits);
    EXPECT_TRUE(DefineAll(definer, {" FILE 9,1R,LEN=2,TYPE=Circular ; comment"}).empty());
    // The offset grows from four to eight digits, and Circular gives type 02. LEN is found
    // although it follows the field.
    EXPECT_EQ((std::vector<std::string>{"090000000000010002020100", "000100"}), definer.ObjectRecords());
}

TEST(DataFileDefiner, FileEndingExactlyAtTheAreaEndFitsOneByteMoreDoesNot) {
    DataFileDefiner exact(1, kLimits);
    // 1F takes four bytes, and 16384 * 4 = 65536 fills the area to its last byte.
    EXPECT_TRUE(DefineAll(exact, {" FILE 0,LEN=16384,1F"}).empty());
    DataFileDefiner over(1, kLimits);
    EXPECT_EQ((std::vector<std::string>{"EDIT.Error17."}),
              DefineAll(over, {" FILE 0,LEN=16384,1F", " FILE 1,LEN=1,1R"}));
}

TEST(DataFileDefiner, NoFileStartsWhereTheAreaEndsWhateverItsSize) {
    // The filling file takes 32768 * 2 = 65536 bytes with support 1 and 32768 * 4 = 131072 with
    // support 2. The next offset is then the area size itself, which is refused even for records
    // of zero bytes.
    for (const int support : {1, 2}) {
        DataFileDefiner definer(support, kLimits);
        const char* fill = support == 1 ? " FILE 0,LEN=32768,2I" : " FILE 0,LEN=32768,1F";
        EXPECT_EQ((std::vector<std::string>{"EDIT.Error17.", "EDIT.Error17."}),
                  DefineAll(definer, {fill, " FILE 1,LEN=1,0S", " FILE 2,LEN=65535,0S,0S"}))
            << support;
        EXPECT_EQ(support == 1 ? 20u : 24u, definer.ObjectRecords().front().size());
        EXPECT_EQ(2u, definer.ObjectRecords().size()) << "only the filling file and its field";
    }
}

TEST(DataFileDefiner, EmptyRecordsJustBeforeTheAreaEndStillFit) {
    DataFileDefiner definer(1, kLimits);
    // File 0 takes 65535 bytes, so file 1 starts at FFFF, the last offset in the area. Its 0S
    // field adds no bytes, hence the record size 0000.
    EXPECT_TRUE(DefineAll(definer, {" FILE 0,LEN=65535,1R", " FILE 1,LEN=3,0S"}).empty());
    EXPECT_EQ((std::vector<std::string>{"0000000001FFFF010100", "01FFFF00000003010101", "000100", "000003"}),
              definer.ObjectRecords());
}

struct FaultCase {
    const char* line;
    std::vector<std::string> keys;
};

class DataFileFaultCases : public ::testing::TestWithParam<FaultCase> {};

TEST_P(DataFileFaultCases, ReportsEveryBadItem) {
    DataFileDefiner definer(1, kLimits);
    EXPECT_EQ(GetParam().keys, DefineAll(definer, {GetParam().line})) << GetParam().line;
}

// LEN must lie in 1 to 65535, and leaving it out counts as one error. Bad fields are reported one
// by one, so 8I,9I gives two keys. The last case has valid fields, but 87 bytes * 65535 records
// overflow the area, which is reported once for the file.
INSTANTIATE_TEST_SUITE_P(
    Lines, DataFileFaultCases,
    ::testing::Values(FaultCase{" FILE", {"EDIT.Error13."}}, FaultCase{" FILE X,LEN=1,1R", {"EDIT.Error13."}},
                      FaultCase{" FILE 10,LEN=1,1R", {"EDIT.Error13."}},
                      FaultCase{" FILE 1,LEN,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,LEN=,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,LEN=0,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,LEN=-3,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,LEN=65536,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,1R", {"EDIT.Error15."}},
                      FaultCase{" FILE 1,LEN=1,TYPE=,TYPE=X,1R", {"EDIT.Error16.", "EDIT.Error16."}},
                      FaultCase{" FILE 1,LEN=1", {"EDIT.Error14."}},
                      FaultCase{" FILE 1,LEN=1,8I,9I", {"EDIT.Error14.", "EDIT.Error14."}},
                      FaultCase{" FILE 1,LEN=1,I,2Q,2,xI,1R", {"EDIT.Error14.", "EDIT.Error14.", "EDIT.Error14.",
                                                               "EDIT.Error14."}},
                      // A sign and blanks before the letter are read; a negative number, a
                      // sign without digits and other text between number and letter are not.
                      FaultCase{" FILE 1,LEN=1,-2I,+I,+ 4R,2XI,2I ,1R", {"EDIT.Error14.", "EDIT.Error14.",
                                                                         "EDIT.Error14.", "EDIT.Error14.",
                                                                         "EDIT.Error14."}},
                      FaultCase{" FILE 1,LEN=65535,29S,29S,29S", {"EDIT.Error17."}}));

TEST(DataFileDefiner, FieldAtItsLimitStaysWithTheLimitAsNumber) {
    DataFileDefiner definer(1, kLimits);
    EXPECT_EQ((std::vector<std::string>{"EDIT.Error14."}), DefineAll(definer, {" FILE 2,LEN=1,9I"}));
    // A field number over the limit is reported but cut to 8, and the file is still recorded,
    // unlike after a LEN error.
    EXPECT_EQ((std::vector<std::string>{"02000000020001010100", "000801"}), definer.ObjectRecords());
}

TEST(DataFileDefiner, FailedDefinitionKeepsItsNumberTakenAndPreparesNothing) {
    DataFileDefiner definer(1, kLimits);
    // The second line is correct in itself and fails only because the first one has already used
    // number 5.
    EXPECT_EQ((std::vector<std::string>{"EDIT.Error15.", "EDIT.Error13."}),
              DefineAll(definer, {" FILE 5,1R", " FILE 5,LEN=1,1R"}));
    EXPECT_TRUE(definer.ObjectRecords().empty());
}

TEST(DataFileDefiner, TwoHundredFieldsInAllAreRefused) {
    DataFileDefiner definer(1, kLimits);
    std::string first = " FILE 0,LEN=1";
    // 150 fields pass alone, and 50 more bring the total over both files to the refused 200. At
    // one byte per field, the data area is nowhere near full.
    for (int i = 0; i < 150; ++i) first += ",1R";
    std::string second = " FILE 1,LEN=1";
    for (int i = 0; i < 50; ++i) second += ",1R";
    EXPECT_TRUE(DefineAll(definer, {first.c_str()}).empty());
    EXPECT_EQ((std::vector<std::string>{"EDIT.Error18."}), DefineAll(definer, {second.c_str()}));
}

}  // namespace
}  // namespace tavo::compiler
