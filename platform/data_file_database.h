#pragma once
// The database into which downloaded controller data files go: an SQLite
// file with one table per controller file. Names from the controller reach
// the SQL only as quoted identifiers and values only as bound parameters.
// A download's rows go in all together or not at all: they are written into
// a copy of the database that replaces the file once every row is in.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/result.h"

namespace tavo::platform {

// One value of a row.
struct DbValue {
    enum class Kind { Null, Integer, Real, Text };
    Kind kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;  // UTF-8

    static DbValue Null() { return {}; }
    static DbValue Integer(std::int64_t v) { return {Kind::Integer, v, 0, {}}; }
    static DbValue Real(double v) { return {Kind::Real, 0, v, {}}; }
    static DbValue Text(std::string v) { return {Kind::Text, 0, 0, std::move(v)}; }
};

struct DbColumn {
    std::string name;  // any text; quoted where it is used
    std::string type;  // declared type, e.g. "INTEGER" or "TEXT(10)"
};

// "name" with every inner double quote doubled.
std::string QuoteIdentifier(std::string_view name);

// Appends rows to `table` in the database file `path`, creating the file and
// the table when they are missing; a table that exists keeps its rows.
// `values` holds the rows one after the other, columns.size() values each.
// On failure nothing changes on disk; the result carries the engine's
// description (key) and its error code (errorNumber), or the system's.
Result AppendTableRows(const std::string& path, const std::string& table, const std::vector<DbColumn>& columns,
                       const std::vector<DbValue>& values);

}  // namespace tavo::platform
