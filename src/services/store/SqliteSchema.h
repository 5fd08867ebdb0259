// The schema steps' view of one SQLite connection: plain statements, BEGIN IMMEDIATE so that two
// processes opening one file never migrate it at once, and the rows a step fills from C++.
#pragma once

#include <memory>

#include "services/store/SchemaMigrations.h"
#include "services/store/SqliteStatement.h"

struct sqlite3;

namespace kolbrisk::services {

class SqliteSchema : public MigrationTarget {
public:
    explicit SqliteSchema(sqlite3* db) : _db(db) {}

    SqlDialect Dialect() const override { return SqlDialect::Sqlite; }
    bool Execute(const std::string& sql, std::string& error) override;
    bool Begin(std::string& error) override;
    bool Commit(std::string& error) override;
    void Rollback() override;
    bool HasTable(const std::string& table, bool& exists, std::string& error) override;
    bool QueryInt(const std::string& sql, int64_t& value, std::string& error) override;
    bool ScoresWithoutDigest(
        const std::function<void(int64_t id, std::span<const uint8_t> body)>& each,
        std::string& error) override;
    bool SetDigest(int64_t id, std::span<const uint8_t> digest, std::string& error) override;

private:
    bool Fail(std::string& error);
    sqlite3* _db;
    std::unique_ptr<SqliteStatement> _setDigest;  // prepared once: a step may set millions
};

}  // namespace kolbrisk::services
