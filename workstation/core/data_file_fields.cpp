/*
 * Turns the raw bytes of a record field into two forms at once: text for the downloaded file and a
 * typed value for the database. The field's letter selects the decoder, and also fixes the byte
 * count and the column type, so the switches over letters must agree with one another. Dates,
 * times and reals can yield text without a value when their bytes make no usable one.
 */
#include "workstation/core/data_file_fields.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/cp1252.h"

namespace tavo::core {
namespace {

bool LeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && LeapYear(year) ? 29 : days[month - 1];
}

// A two-digit year as the date conversion widens it: 0-29 in this century,
// 30-99 in the last one.
int WidenYear(int year) { return year < 30 ? 2000 + year : 1900 + year; }

std::string Digits2(int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d", value);
    return buffer;
}

DecodedField DecodeDate(const std::uint8_t* b) {
    // The first byte packs the weekday into its top three bits and the day into the low five: 0x6F
    // is weekday 3, day 15. Followed by 12 and 24 it gives the text "(3)15/12/2024" and the value
    // "2024-12-15".
    const int weekday = b[0] >> 5;
    const int day = b[0] & 0x1F;
    const int month = b[1];
    const int year = b[2];
    DecodedField field;
    // The month must be checked before DaysInMonth is called, because it indexes that function's
    // table.
    const bool valid = year <= 99 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(WidenYear(year), month);
    const std::string yearText = year <= 99 ? std::to_string(WidenYear(year)) : std::to_string(year);
    field.text = std::string("(").append(std::to_string(weekday)).append(")");
    field.text += Digits2(day) + "/" + Digits2(month) + "/" + yearText;
    if (valid) field.value = platform::DbValue::Text(yearText + "-" + Digits2(month) + "-" + Digits2(day));
    return field;
}

DecodedField DecodeTime(const std::uint8_t* b) {
    // The bytes come as seconds, minutes, hours. 5, 7, 9 gives the text "9:7:5", unpadded, and the
    // value "09:07:05".
    const int hours = b[2], minutes = b[1], seconds = b[0];
    DecodedField field;
    field.text = std::to_string(hours) + ":" + std::to_string(minutes) + ":" + std::to_string(seconds);
    if (hours < 24 && minutes < 60 && seconds < 60) {
        field.value = platform::DbValue::Text(Digits2(hours) + ":" + Digits2(minutes) + ":" + Digits2(seconds));
    }
    return field;
}

DecodedField DecodeReal(const std::uint8_t* b) {
    const std::uint32_t bits = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
                               static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
    float value = 0;
    // Copying the bits reinterprets them as a float without breaking the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    char buffer[64];
    // Two decimals with the PC's decimal separator; the column holds the
    // number as it was written.
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
    DecodedField field;
    field.text = buffer;
    // The value is read back from the rounded text, so 1.256 is stored as 1.26 in both places.
    // Infinities and NaN keep their text but get no value.
    if (std::isfinite(value)) field.value = platform::DbValue::Real(std::strtod(buffer, nullptr));
    return field;
}

}  // namespace

std::string FieldDescriptor::Name() const { return std::to_string(size) + letter; }

int FieldDescriptor::Bytes() const {
    switch (letter) {
    case 'R': return 1;
    case 'I': return 2;
    case 'F': return 4;
    case 'D':
    case 'T': return 3;
    default: return size;
    }
}

std::string FieldDescriptor::ColumnType() const {
    switch (letter) {
    case 'R': return "BYTE";
    case 'I': return "INTEGER";
    case 'F': return "DOUBLE";
    case 'S': return "TEXT(" + std::to_string(size) + ")";
    case 'D': return "DATE";
    case 'T': return "TIME";
    default: return "TEXT";
    }
}

char FieldLetter(int typeIndex) {
    static const char letters[] = {'R', 'I', 'F', 'S', 'D', 'T'};
    return typeIndex >= 0 && typeIndex < 6 ? letters[typeIndex] : '\0';
}

DecodedField DecodeField(const FieldDescriptor& field, const std::uint8_t* bytes) {
    switch (field.letter) {
    case 'R': {
        // Only 0xFF counts as on; any other byte, 0x01 included, decodes as 0.
        const bool on = bytes[0] == 0xFF;
        return {on ? "1" : "0", platform::DbValue::Integer(on ? 1 : 0)};
    }
    case 'I': {
        // The cast to 16 bits restores the sign: the bytes FE FF give -2.
        const auto value = static_cast<std::int16_t>(bytes[0] | bytes[1] << 8);
        return {std::to_string(value), platform::DbValue::Integer(value)};
    }
    case 'F': return DecodeReal(bytes);
    case 'D': return DecodeDate(bytes);
    case 'T': return DecodeTime(bytes);
    default: {
        std::string text(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(field.Bytes()));
        // The value is converted from the text before the text is moved out below. The file keeps
        // the original bytes, while the database receives UTF-8.
        platform::DbValue value = platform::DbValue::Text(platform::Cp1252ToUtf8(text));
        return {std::move(text), std::move(value)};
    }
    }
}

std::vector<std::string> ColumnNames(const std::vector<FieldDescriptor>& fields) {
    std::map<std::string, int> seen;
    std::vector<std::string> names;
    for (const FieldDescriptor& f : fields) {
        const std::string name = f.Name();
        // Fields 2I, 10S, 2I, 2I become 2I, 10S, 2I_2, 2I_3.
        const int n = ++seen[name];
        names.push_back(n == 1 ? name : name + "_" + std::to_string(n));
    }
    return names;
}

}  // namespace tavo::core
