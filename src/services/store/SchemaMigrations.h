// The stores' schema as numbered steps. A version table records how far a database has come; an
// older database is brought up to date in place, one step per transaction, and one newer than
// this program is refused. Every store applies these same steps through MigrationTarget.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace kolbrisk::services {

enum class SqlDialect { Sqlite, Postgresql };

// What a step needs of a store's connection. Failures return false with `error` set.
class MigrationTarget {
public:
    virtual ~MigrationTarget() = default;
    virtual SqlDialect Dialect() const = 0;
    // Statements without parameters, several separated by ';'.
    virtual bool Execute(const std::string& sql, std::string& error) = 0;
    // A transaction that keeps any other process from migrating at the same time (SQLite: BEGIN
    // IMMEDIATE; a database server: a transaction-scoped advisory lock taken first).
    virtual bool Begin(std::string& error) = 0;
    virtual bool Commit(std::string& error) = 0;
    virtual void Rollback() = 0;
    // Whether the table exists (the version table is missing from a database made before it).
    virtual bool HasTable(const std::string& table, bool& exists, std::string& error) = 0;
    // Reads one integer from a query that returns one row.
    virtual bool QueryInt(const std::string& sql, int64_t& value, std::string& error) = 0;
    // Each stored score that has no digest yet: its id and body, in id order.
    virtual bool ScoresWithoutDigest(
        const std::function<void(int64_t id, std::span<const uint8_t> body)>& each,
        std::string& error) = 0;
    virtual bool SetDigest(int64_t id, std::span<const uint8_t> digest, std::string& error) = 0;
};

struct Migration {
    int version = 0;
    const char* what = "";
    std::function<bool(MigrationTarget&, std::string& error)> apply;
};

class SchemaMigrations {
public:
    // The steps in order; step k takes a database from version k - 1 to k.
    static const std::vector<Migration>& Steps();
    static int Latest();

    // Brings the database to the latest version. A database without the version table is at
    // version 0: empty, or made before versions were kept (its tables are created when missing).
    // False with `error` set when a step fails (that step is rolled back) or the database is of a
    // newer version than this program knows.
    static bool Migrate(MigrationTarget& target, std::string& error);
    // The version the database is at now; false when it cannot be read.
    static bool CurrentVersion(MigrationTarget& target, int64_t& version, std::string& error);
};

}  // namespace kolbrisk::services
