#include "services/store/SqliteSchema.h"

#include <sqlite3.h>

#include "services/store/SqliteStatement.h"

namespace kolbrisk::services {

bool SqliteSchema::Fail(std::string& error) {
    error = sqlite3_errmsg(_db);
    return false;
}

bool SqliteSchema::Execute(const std::string& sql, std::string& error) {
    return sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK || Fail(error);
}

bool SqliteSchema::Begin(std::string& error) {
    return Execute("BEGIN IMMEDIATE", error);
}

bool SqliteSchema::Commit(std::string& error) {
    return Execute("COMMIT", error);
}

void SqliteSchema::Rollback() {
    if (!sqlite3_get_autocommit(_db)) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool SqliteSchema::HasTable(const std::string& table, bool& exists, std::string& error) {
    SqliteStatement st(_db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?");
    exists = false;
    return (st.Valid() && st.Bind(1, table) && st.Run([&](sqlite3_stmt*) { exists = true; })) ||
           Fail(error);
}

bool SqliteSchema::QueryInt(const std::string& sql, int64_t& value, std::string& error) {
    SqliteStatement st(_db, sql);
    bool found = false;
    if (!st.Valid() || !st.Run([&](sqlite3_stmt* row) {
            value = sqlite3_column_int64(row, 0);
            found = true;
        })) {
        return Fail(error);
    }
    if (!found) {
        error = "no row from: " + sql;
    }
    return found;
}

bool SqliteSchema::ScoresWithoutDigest(
    const std::function<void(int64_t id, std::span<const uint8_t> body)>& each,
    std::string& error) {
    SqliteStatement st(_db, "SELECT id, body FROM scores WHERE digest IS NULL ORDER BY id");
    return (st.Valid() && st.Run([&](sqlite3_stmt* row) {
               const std::vector<uint8_t> body = SqliteStatement::Blob(row, 1);
               each(sqlite3_column_int64(row, 0), body);
           })) ||
           Fail(error);
}

bool SqliteSchema::SetDigest(int64_t id, std::span<const uint8_t> digest, std::string& error) {
    if (!_setDigest) {
        _setDigest = std::make_unique<SqliteStatement>(_db, "UPDATE scores SET digest = ? WHERE id = ?");
    }
    SqliteStatement& st = *_setDigest;
    if (st.Valid() && st.Bind(1, digest) && st.Bind(2, id) && st.Run()) {
        return true;
    }
    st.Reset();
    return Fail(error);
}

}  // namespace kolbrisk::services
