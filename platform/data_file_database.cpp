/*
 * Appends rows to a table by working on a second copy of the SQLite file. AppendTableRows reads
 * the current database into memory, writes those bytes into the temporary file that
 * ReplaceFileAtomic hands it, and has FillRows open that file by name and insert the rows in one
 * transaction. FillRows closes the connection before it reports success, because the file is then
 * ready to take the old one's place.
 */
#include "platform/data_file_database.h"

#include <sqlite3.h>

#include <cerrno>
#include <memory>

#include "platform/atomic_file.h"

namespace tavo::platform {
namespace {

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, CloseDb>;
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Call this straight after the failing call and before the connection closes: SQLite keeps just
// the latest error of a connection.
Result EngineFailure(sqlite3* db) {
    return Result::Fail(sqlite3_errmsg(db), sqlite3_extended_errcode(db));
}

Result Execute(sqlite3* db, const std::string& sql) {
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return EngineFailure(db);
    return Result::Ok();
}

Result Bind(sqlite3* db, sqlite3_stmt* statement, int index, const DbValue& value) {
    int rc = SQLITE_OK;
    switch (value.kind) {
    case DbValue::Kind::Null: rc = sqlite3_bind_null(statement, index); break;
    case DbValue::Kind::Integer: rc = sqlite3_bind_int64(statement, index, value.integer); break;
    case DbValue::Kind::Real: rc = sqlite3_bind_double(statement, index, value.real); break;
    case DbValue::Kind::Text:
        // SQLITE_STATIC makes SQLite read the caller's string in place, so the values must outlive
        // their use by the statement; in FillRows they do.
        rc = sqlite3_bind_text64(statement, index, value.text.data(), value.text.size(), SQLITE_STATIC, SQLITE_UTF8);
        break;
    }
    return rc == SQLITE_OK ? Result::Ok() : EngineFailure(db);
}

Result FillRows(const std::string& file, const std::string& table, const std::vector<DbColumn>& columns,
                const std::vector<DbValue>& values) {
    sqlite3* raw = nullptr;
    const int opened = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    // Takes ownership before the check, since a failed open usually still yields a handle that
    // must be closed.
    Db db(raw);
    if (opened != SQLITE_OK) return raw ? EngineFailure(raw) : Result::Fail(sqlite3_errstr(opened), opened);
    // The file is a private copy that replaces the database only when all
    // is in, so the engine's own journal would guard nothing.
    Result r = Execute(db.get(), "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF;");
    if (!r) return r;

    std::string create = "CREATE TABLE IF NOT EXISTS " + QuoteIdentifier(table) + " (";
    std::string insert = "INSERT INTO " + QuoteIdentifier(table) + " (";
    std::string marks;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::string sep = i == 0 ? "" : ",";
        create += sep + QuoteIdentifier(columns[i].name) + " " + columns[i].type;
        insert += sep + QuoteIdentifier(columns[i].name);
        marks += sep + "?";
    }
    create += ")";
    insert += ") VALUES (" + marks + ")";

    if (!(r = Execute(db.get(), "BEGIN"))) return r;
    if (!(r = Execute(db.get(), create))) return r;
    sqlite3_stmt* prepared = nullptr;
    if (sqlite3_prepare_v2(db.get(), insert.c_str(), -1, &prepared, nullptr) != SQLITE_OK) return EngineFailure(db.get());
    Statement statement(prepared);
    const std::size_t width = columns.size();
    // Steps one row at a time: with 3 columns and 7 values, rows start at 0 and 3, and the seventh
    // value, short of a full row, is not inserted.
    for (std::size_t row = 0; width != 0 && row + width <= values.size(); row += width) {
        for (std::size_t c = 0; c < width; ++c) {
            if (!(r = Bind(db.get(), statement.get(), static_cast<int>(c + 1), values[row + c]))) return r;
        }
        if (sqlite3_step(statement.get()) != SQLITE_DONE) return EngineFailure(db.get());
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(statement.get());
    }
    // sqlite3_close answers SQLITE_BUSY while a statement is not finalized, so the statement has
    // to go first.
    statement.reset();
    if (!(r = Execute(db.get(), "COMMIT"))) return r;
    if (sqlite3_close(db.release()) != SQLITE_OK) return Result::Fail("The database could not be closed", 0, file);
    return Result::Ok();
}

}  // namespace

std::string QuoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // An inner quote is written twice, so a"b becomes "a""b" and cannot end the identifier
        // early.
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

Result AppendTableRows(const std::string& path, const std::string& table, const std::vector<DbColumn>& columns,
                       const std::vector<DbValue>& values) {
    if (columns.empty()) return Result::Fail("A table needs at least one column", 0, table);
    std::string existing;
    const Result read = ReadWholeFile(path, existing, kDatabaseFileLimit);
    // A missing file means first use: existing stays empty and no bytes are copied before FillRows
    // creates the table.
    if (!read && read.errorNumber != ENOENT) return read;
    return ReplaceFileAtomic(path, [&](int fd, const std::string& temp) {
        if (!existing.empty()) {
            const Result copied = WriteToDescriptor(fd, existing, temp);
            if (!copied) return copied;
        }
        return FillRows(temp, table, columns, values);
    });
}

}  // namespace tavo::platform
