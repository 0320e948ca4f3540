/*
 * Appends rows to a SQLite file through AppendTableRows and checks that the data arrives exactly,
 * or that a failed append leaves the file untouched. Each test gets its own temporary folder and a
 * path where no file exists yet, so the first append has to create the database. Results are
 * judged apart from the tested code: a second, read-only connection reads the tables back, the raw
 * bytes are compared before and after, and the folder is listed to show what was left in it.
 */
#include "platform/data_file_database.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace tavo::platform {
namespace {

namespace fs = std::filesystem;

class DataFileDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tavo-db-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the writable buffer of pattern.
        folder_ = ::mkdtemp(pattern.data());
        ASSERT_FALSE(folder_.empty());
        path_ = (folder_ / "datos.db").string();
    }
    void TearDown() override { fs::remove_all(folder_); }

    static std::string Contents(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Every row of a table as "a|b|...", read back through the engine.
    std::vector<std::string> Rows(const std::string& sql) const {
        std::vector<std::string> rows;
        sqlite3* db = nullptr;
        // Opened read-only, a missing database is an error here. The check cannot create an empty
        // one by itself.
        EXPECT_EQ(sqlite3_open_v2(path_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        // When the SQL is refused, st stays null and the loop is skipped. sqlite3_finalize accepts
        // null, so the clean-up below needs no test.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += '|';
                // The text pointer is valid only until the next step, so it is copied into row at
                // once. It is null for an SQL NULL.
                const auto* text = sqlite3_column_text(st, c);
                row += text ? reinterpret_cast<const char*>(text) : "NULL";
            }
            rows.push_back(row);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_)) names.push_back(e.path().filename().string());
        return names;
    }

    fs::path folder_;
    std::string path_;
};

TEST_F(DataFileDatabaseTest, NamesFromTheControllerStayNamesAndValuesStayValues) {
    const std::string table = "File\"; DROP TABLE x; --";
    const std::vector<DbColumn> columns{{"2I", "INTEGER"}, {"a\"b", "TEXT(4)"}};
    // Values lie in one flat list, row after row. Four values over two columns make two rows: -2
    // with the DELETE text, then NULL with the control characters.
    const std::vector<DbValue> values{DbValue::Integer(-2), DbValue::Text("'); DELETE FROM x; --"),
                                      DbValue::Null(), DbValue::Text("\t\r\n")};
    ASSERT_TRUE(AppendTableRows(path_, table, columns, values).ok);
    EXPECT_EQ(QuoteIdentifier(table), "\"File\"\"; DROP TABLE x; --\"");
    EXPECT_EQ(Rows("SELECT \"2I\", \"a\"\"b\" FROM " + QuoteIdentifier(table)),
              (std::vector<std::string>{"-2|'); DELETE FROM x; --", "NULL|\t\r\n"}));
    EXPECT_EQ(Entries(), std::vector<std::string>{"datos.db"}) << "no temporary file or journal is left";
}

TEST_F(DataFileDatabaseTest, AFailedAppendLeavesTheFileAsItWas) {
    ASSERT_TRUE(AppendTableRows(path_, "File001", {{"2I", "INTEGER"}}, {DbValue::Integer(1)}).ok);
    // Whole bytes are compared, not rows, so even a change that no query would show counts as a
    // failure.
    const std::string before = Contents(path_);
    // Another layout for the same table: the engine refuses the column.
    const Result r = AppendTableRows(path_, "File001", {{"4F", "DOUBLE"}}, {DbValue::Real(1.5)});
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.key.find("4F"), std::string::npos) << r.key;
    EXPECT_NE(r.errorNumber, 0);
    EXPECT_EQ(Contents(path_), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"datos.db"});

    // A file that is not a database is not replaced by one.
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << "not a database, but the user's file";
    // The stream above was a temporary and closed at the end of its statement, so the text is on
    // disk before the append opens the file.
    EXPECT_FALSE(AppendTableRows(path_, "File001", {{"2I", "INTEGER"}}, {DbValue::Integer(1)}).ok);
    EXPECT_EQ(Contents(path_), "not a database, but the user's file");
}

}  // namespace
}  // namespace tavo::platform
