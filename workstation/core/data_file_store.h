#pragma once
// Storing a downloaded controller data file: every record decoded once into
// a line of the tab-separated text file and a row of the database table
// "File" + the file number in three digits. Each file is written whole to a
// temporary name and renamed, so a failure leaves what was there before.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/result.h"
#include "workstation/core/data_file_fields.h"

namespace tavo::core {

struct DownloadedFile {
    std::vector<FieldDescriptor> fields;
    int recordSize = 0;
    long recordCount = 0;
    int fileNumber = 0;
    const std::uint8_t* bytes = nullptr;  // recordCount × recordSize bytes
};

// The destination as typed or chosen, without its extension: only the last
// "." of the file name counts, so dots in folder names stay.
std::string DestinationWithoutExtension(const std::string& path);
std::string TextFilePath(const std::string& destination);      // + ".TXT"
std::string DatabaseFilePath(const std::string& destination);  // + ".db"
// "File" + the number in three digits.
std::string DataFileTable(int fileNumber);

// The text file's content: the structure line, one line per record and an
// empty line, each ending in CR LF. A tab, CR or LF inside a text field is
// written as a blank, so that every line keeps its columns.
std::string DataFileText(const DownloadedFile& file);

struct StoreOutcome {
    platform::Result text;      // writing the text file
    platform::Result database;  // appending the rows (not tried when the text failed)
};

// Writes the text file, then appends the rows to the database.
StoreOutcome StoreFileRecords(const std::string& destination, const DownloadedFile& file);

}  // namespace tavo::core
