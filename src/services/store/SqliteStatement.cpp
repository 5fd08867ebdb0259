#include "services/store/SqliteStatement.h"

#include <sqlite3.h>

namespace kolbrisk::services {

SqliteStatement::SqliteStatement(sqlite3* db, const std::string& sql) {
    if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &_statement,
                           nullptr) != SQLITE_OK) {
        _statement = nullptr;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(_statement);
}

bool SqliteStatement::Bind(int index, int64_t value) {
    return sqlite3_bind_int64(_statement, index, value) == SQLITE_OK;
}

bool SqliteStatement::Bind(int index, const std::string& text) {
    return sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::Bind(int index, std::span<const uint8_t> blob) {
    // A zero-length blob must still be a blob, not NULL.
    static const uint8_t empty = 0;
    return sqlite3_bind_blob(_statement, index, blob.empty() ? &empty : blob.data(),
                             static_cast<int>(blob.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

bool SqliteStatement::BindNull(int index) {
    return sqlite3_bind_null(_statement, index) == SQLITE_OK;
}

bool SqliteStatement::Run(const std::function<void(sqlite3_stmt*)>& row) {
    int rc;
    while ((rc = sqlite3_step(_statement)) == SQLITE_ROW) {
        if (row) {
            row(_statement);
        }
    }
    _lastResult = rc;
    Reset();
    return rc == SQLITE_DONE;
}

void SqliteStatement::Reset() {
    sqlite3_reset(_statement);
    sqlite3_clear_bindings(_statement);
}

std::string SqliteStatement::Text(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

std::vector<uint8_t> SqliteStatement::Blob(sqlite3_stmt* s, int column) {
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return blob ? std::vector<uint8_t>(blob, blob + size) : std::vector<uint8_t>();
}

}  // namespace kolbrisk::services
