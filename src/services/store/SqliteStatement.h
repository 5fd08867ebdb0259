// A prepared SQLite statement that is only ever bound, never assembled from what a client sent;
// reset and unbound after every use, so one statement serves a connection's whole life.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kolbrisk::services {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const std::string& sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool Valid() const { return _statement != nullptr; }

    bool Bind(int index, int64_t value);
    bool Bind(int index, const std::string& text);
    bool Bind(int index, std::span<const uint8_t> blob);
    bool BindNull(int index);

    // Runs the statement, calling `row` for each result row; false on any error. The last
    // result code stays readable (a broken constraint, say).
    bool Run(const std::function<void(sqlite3_stmt*)>& row = {});
    int LastResult() const { return _lastResult; }
    void Reset();

    static std::string Text(sqlite3_stmt* row, int column);
    static std::vector<uint8_t> Blob(sqlite3_stmt* row, int column);

private:
    sqlite3_stmt* _statement = nullptr;
    int _lastResult = 0;
};

}  // namespace kolbrisk::services
