/*
 * Checks how raw field bytes become two things at once, the text written to the text file and the
 * value stored in the database column, and how fields, columns, tables and destination files get
 * their names. The decoding cases are a table run through one parameterized test. Text and value
 * may disagree on purpose: bytes that form no valid date, time or number still give readable text,
 * but the column gets null.
 */
#include "workstation/core/data_file_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "workstation/core/data_file_store.h"

namespace tavo::core {
namespace {

using platform::DbValue;

// The text stays in the file's single-byte encoding while the value is UTF-8, so byte D1 becomes
// C3 91 in the value only. Strings ending in a zero byte are built with an explicit length, as the
// literal alone would stop there.
struct FieldCase {
    char letter;
    int size;
    std::vector<std::uint8_t> bytes;
    std::string text;
    DbValue value;
};

// Worked by hand from the byte layouts: integers and reals low byte first,
// the date's first byte weekday (bits 7-5) and day (bits 4-0), then month and
// year; the time's bytes seconds, minutes, hours.
const FieldCase kFields[] = {
    {'R', 1, {0xFF}, "1", DbValue::Integer(1)},
    {'R', 1, {0x7F}, "0", DbValue::Integer(0)},            // only FF is on
    {'I', 2, {0xFE, 0xFF}, "-2", DbValue::Integer(-2)},    // FFFE
    {'I', 2, {0x00, 0x80}, "-32768", DbValue::Integer(-32768)},
    {'I', 2, {0xFF, 0x7F}, "32767", DbValue::Integer(32767)},
    {'F', 4, {0x00, 0x00, 0xC0, 0x3F}, "1.50", DbValue::Real(1.5)},     // 3FC00000 = 1.5
    {'F', 4, {0x00, 0x00, 0x20, 0xC0}, "-2.50", DbValue::Real(-2.5)},   // C0200000 = -2.5
    {'F', 4, {0xD0, 0x0F, 0x49, 0x40}, "3.14", DbValue::Real(3.14)},    // 40490FD0 = 3.14159...
    {'F', 4, {0x00, 0x00, 0x80, 0x7F}, "inf", DbValue::Null()},         // 7F800000: no number
    {'D', 3, {0xA5, 0x03, 0x07}, "(5)05/03/2007", DbValue::Text("2007-03-05")},  // 101 00101
    {'D', 3, {0x1D, 0x02, 0x08}, "(0)29/02/2008", DbValue::Text("2008-02-29")},  // a leap year
    {'D', 3, {0x1D, 0x02, 0x07}, "(0)29/02/2007", DbValue::Null()},              // not one
    {'D', 3, {0xFF, 0x0C, 0x63}, "(7)31/12/1999", DbValue::Text("1999-12-31")},  // 99: last century
    {'D', 3, {0x00, 0x03, 0x07}, "(0)00/03/2007", DbValue::Null()},              // day 0
    {'D', 3, {0x01, 0x0D, 0x07}, "(0)01/13/2007", DbValue::Null()},              // month 13
    {'T', 3, {0x05, 0x0A, 0x0C}, "12:10:5", DbValue::Text("12:10:05")},
    {'T', 3, {0x3C, 0x00, 0x00}, "0:0:60", DbValue::Null()},                     // 60 seconds
    {'S', 4, {'A', 0xD1, ' ', 0x00}, std::string("A\xD1 \0", 4), DbValue::Text(std::string("A\xC3\x91 \0", 5))},
};

class FieldDecoding : public ::testing::TestWithParam<FieldCase> {};

TEST_P(FieldDecoding, GivesTheTextOfTheFileAndTheValueOfTheColumn) {
    const FieldCase& c = GetParam();
    const DecodedField field = DecodeField({c.size, c.letter}, c.bytes.data());
    EXPECT_EQ(field.text, c.text);
    // The kind is checked first; the remaining members are compared for every kind, so those a
    // kind does not use must keep the same defaults on both sides.
    EXPECT_EQ(field.value.kind, c.value.kind) << field.text;
    EXPECT_EQ(field.value.integer, c.value.integer);
    EXPECT_DOUBLE_EQ(field.value.real, c.value.real);
    EXPECT_EQ(field.value.text, c.value.text);
}

INSTANTIATE_TEST_SUITE_P(Table, FieldDecoding, ::testing::ValuesIn(kFields));

TEST(DataFileFields, LettersByteCountsAndColumnTypesFollowTheTypeIndex) {
    const char letters[] = {'R', 'I', 'F', 'S', 'D', 'T'};
    const int bytes[] = {1, 2, 4, 12, 3, 3};
    const char* types[] = {"BYTE", "INTEGER", "DOUBLE", "TEXT(12)", "DATE", "TIME"};
    for (int i = 0; i < 6; ++i) {
        // The same size of 12 is given to each type, but only S takes its byte count and column
        // type from it; the others have a fixed width. The name still shows the size as given.
        const FieldDescriptor f{12, FieldLetter(i)};
        EXPECT_EQ(f.letter, letters[i]);
        EXPECT_EQ(f.Bytes(), bytes[i]) << f.letter;
        EXPECT_EQ(f.ColumnType(), types[i]);
        EXPECT_EQ(f.Name(), "12" + std::string(1, letters[i]));
    }
    // Indices just outside 0 to 5 give a zero character, which marks an unknown type.
    EXPECT_EQ(FieldLetter(6), '\0');
    EXPECT_EQ(FieldLetter(-1), '\0');
}

TEST(DataFileFields, RepeatedDescriptorsGetColumnNamesOfTheirOwn) {
    const std::vector<FieldDescriptor> fields{{2, 'I'}, {2, 'I'}, {4, 'F'}, {2, 'I'}};
    // The first use of a name stays plain and repeats are numbered from 2 for each name
    // separately, so the 4F in between does not disturb the count of 2I.
    EXPECT_EQ(ColumnNames(fields), (std::vector<std::string>{"2I", "2I_2", "4F", "2I_3"}));
}

TEST(DataFileStore, DestinationLosesOnlyTheExtensionOfItsFileName) {
    const std::pair<std::string, std::string> cases[] = {
        {"/home/t/datos/prueba.mdb", "/home/t/datos/prueba"},
        {"/home/t/datos.old/prueba", "/home/t/datos.old/prueba"},  // a dot in a folder stays
        {"/home/t/datos.old/prueba.v2.TXT", "/home/t/datos.old/prueba.v2"},
        {"D:\\datos.old\\prueba.MDB", "D:\\datos.old\\prueba"},
        {"/home/t/.datos", "/home/t/.datos"},
        {"prueba", "prueba"},
    };
    // Only the last extension goes, so "prueba.v2.TXT" keeps ".v2". A name that begins with its
    // only dot has no extension, and both slash and backslash end a folder.
    for (const auto& [typed, kept] : cases) EXPECT_EQ(DestinationWithoutExtension(typed), kept) << typed;
    // The number is padded to three digits.
    EXPECT_EQ(DataFileTable(5), "File005");
}

}  // namespace
}  // namespace tavo::core
