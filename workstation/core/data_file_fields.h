#pragma once
// The fields of a controller data file: the descriptors the controller gives
// for each field (size and type letter), and the decoding of a field's bytes
// into the text of the downloaded text file and the value of its database
// column. No state.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/data_file_database.h"

namespace tavo::core {

struct FieldDescriptor {
    int size = 0;       // bytes, as the descriptor gives it
    char letter = 'R';  // R, I, F, S, D or T

    // The size in decimal followed by the letter ("2I", "10S").
    std::string Name() const;
    // The bytes the field takes in a record: fixed by the letter, the
    // descriptor's size for a text field.
    int Bytes() const;
    // The declared column type: BYTE, INTEGER, DOUBLE, TEXT(size), DATE, TIME.
    std::string ColumnType() const;
};

// The letter of a descriptor's type index 0-5; '\0' for any other index.
char FieldLetter(int typeIndex);

struct DecodedField {
    std::string text;          // as the text file holds it (Windows-1252)
    platform::DbValue value;   // as the database column holds it
};

// Decodes one field from the record bytes at `bytes` (field.Bytes() of them).
// Integers and reals come low byte first. A date that is not a valid date and
// a time out of range are written as their numbers and have no value (Null).
DecodedField DecodeField(const FieldDescriptor& field, const std::uint8_t* bytes);

// One column name per field: the descriptor's name, and for a name that an
// earlier field already took, the name, "_" and its occurrence (2I, 2I_2).
std::vector<std::string> ColumnNames(const std::vector<FieldDescriptor>& fields);

}  // namespace tavo::core
