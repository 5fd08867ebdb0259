// The schema steps' view of one PostgreSQL connection: plain statements, and a transaction that
// holds an advisory lock so that instances starting together on one database migrate it once.
#pragma once

#include "services/store/PgConnection.h"
#include "services/store/SchemaMigrations.h"

namespace kolbrisk::services {

class PgSchema : public MigrationTarget {
public:
    explicit PgSchema(PgConnection& connection) : _c(connection) {}

    SqlDialect Dialect() const override { return SqlDialect::Postgresql; }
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
    bool Run(const std::string& sql, const std::vector<PgParam>& params, std::string& error,
             std::unique_ptr<PgResult>* result = nullptr);
    PgConnection& _c;
};

}  // namespace kolbrisk::services
