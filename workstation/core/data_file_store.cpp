/*
 * Writes a download to a tab-separated text file and to a database table. Render decodes each
 * record once and fills both the text and a flat list of values, row after row in field order.
 * StoreFileRecords writes the text first and passes the values on only if that succeeded.
 */
#include "workstation/core/data_file_store.h"

#include <cstdio>

#include "platform/atomic_file.h"
#include "platform/data_file_database.h"

namespace tavo::core {
namespace {

// Walks every field of every record in order.
template <typename Visit>
void ForEachField(const DownloadedFile& file, Visit visit) {
    for (long r = 0; r < file.recordCount; ++r) {
        // The buffer must hold recordCount times recordSize bytes, and the field widths must add
        // up to no more than the record size; neither is checked here.
        const std::uint8_t* at = file.bytes + static_cast<std::size_t>(r) * static_cast<std::size_t>(file.recordSize);
        for (std::size_t f = 0; f < file.fields.size(); ++f) {
            visit(f, DecodeField(file.fields[f], at));
            at += file.fields[f].Bytes();
        }
    }
}

}  // namespace

std::string DestinationWithoutExtension(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The last dot may belong to a folder: "dir.v1/data" has it before the name and is returned
    // unchanged, while "a/b.txt" becomes "a/b".
    const std::size_t dot = path.rfind('.');
    // A name that starts with its only dot is a name, not an extension.
    if (dot == std::string::npos || dot <= nameStart) return path;
    return path.substr(0, dot);
}

std::string TextFilePath(const std::string& destination) { return destination + ".TXT"; }
std::string DatabaseFilePath(const std::string& destination) { return destination + ".db"; }

std::string DataFileTable(int fileNumber) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "File%03d", fileNumber);
    return buffer;
}

namespace {

// Decodes every record once into the text file's content and, when asked,
// the rows' values.
std::string Render(const DownloadedFile& file, std::vector<platform::DbValue>* values) {
    std::string text;
    for (std::size_t f = 0; f < file.fields.size(); ++f) {
        if (f != 0) text += '\t';
        text += file.fields[f].Name();
    }
    text += "\r\n";
    if (values) values->reserve(static_cast<std::size_t>(file.recordCount) * file.fields.size());
    ForEachField(file, [&](std::size_t f, DecodedField field) {
        if (f != 0) text += '\t';
        // Tabs and line breaks inside a field would shift columns or split rows, so they become
        // spaces in the text; the database value keeps them.
        for (char c : field.text) text += c == '\t' || c == '\r' || c == '\n' ? ' ' : c;
        if (f + 1 == file.fields.size()) text += "\r\n";
        if (values) values->push_back(std::move(field.value));
    });
    text += "\r\n";
    return text;
}

}  // namespace

std::string DataFileText(const DownloadedFile& file) { return Render(file, nullptr); }

StoreOutcome StoreFileRecords(const std::string& destination, const DownloadedFile& file) {
    StoreOutcome outcome;
    std::vector<platform::DbValue> values;
    outcome.text = platform::WriteFileAtomic(TextFilePath(destination), Render(file, &values));
    if (!outcome.text) {
        // The database is left untouched and its result is set to failed, so the caller cannot
        // take it for stored.
        outcome.database = platform::Result::Fail("not written");
        return outcome;
    }
    std::vector<platform::DbColumn> columns;
    const std::vector<std::string> names = ColumnNames(file.fields);
    // Columns must follow field order, because the values carry no names and are matched by
    // position.
    for (std::size_t f = 0; f < file.fields.size(); ++f) columns.push_back({names[f], file.fields[f].ColumnType()});
    outcome.database =
        platform::AppendTableRows(DatabaseFilePath(destination), DataFileTable(file.fileNumber), columns, values);
    return outcome;
}

}  // namespace tavo::core
