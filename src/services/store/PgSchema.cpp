// The numbered schema steps applied to PostgreSQL, one transaction each under an advisory lock.
#include "services/store/PgSchema.h"

namespace kolbrisk::services {

namespace {

// Any fixed number of ours: every instance of the services takes the same one.
constexpr const char* MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7262746972)";

}  // namespace

bool PgSchema::Run(const std::string& sql, const std::vector<PgParam>& params, std::string& error,
                   std::unique_ptr<PgResult>* result) {
    std::unique_ptr<PgResult> r = _c.RunText(sql, params);
    if (!r->Ok()) {
        error = _c.Error();
        return false;
    }
    if (result != nullptr) {
        *result = std::move(r);
    }
    return true;
}

bool PgSchema::Execute(const std::string& sql, std::string& error) {
    return Run(sql, {}, error);
}

bool PgSchema::Begin(std::string& error) {
    if (!Run("BEGIN", {}, error)) {
        return false;
    }
    if (!Run(MIGRATION_LOCK, {}, error)) {
        Rollback();
        return false;
    }
    return true;
}

bool PgSchema::Commit(std::string& error) {
    return Run("COMMIT", {}, error);
}

void PgSchema::Rollback() {
    _c.RunText("ROLLBACK");
}

bool PgSchema::HasTable(const std::string& table, bool& exists, std::string& error) {
    std::unique_ptr<PgResult> r;
    if (!Run("SELECT to_regclass($1) IS NOT NULL", {PgParam::Text(table)}, error, &r) ||
        r->Rows() != 1) {
        return false;
    }
    exists = r->Text(0, 0) == "t";
    return true;
}

bool PgSchema::QueryInt(const std::string& sql, int64_t& value, std::string& error) {
    std::unique_ptr<PgResult> r;
    if (!Run(sql, {}, error, &r)) {
        return false;
    }
    if (r->Rows() < 1) {
        error = "no row from: " + sql;
        return false;
    }
    value = r->Int(0, 0);
    return true;
}

bool PgSchema::ScoresWithoutDigest(
    const std::function<void(int64_t id, std::span<const uint8_t> body)>& each,
    std::string& error) {
    std::unique_ptr<PgResult> r;
    if (!Run("SELECT id, body FROM scores WHERE digest IS NULL ORDER BY id", {}, error, &r)) {
        return false;
    }
    for (int row = 0; row < r->Rows(); ++row) {
        const std::vector<uint8_t> body = r->Bytes(row, 1);
        each(r->Int(row, 0), body);
    }
    return true;
}

bool PgSchema::SetDigest(int64_t id, std::span<const uint8_t> digest, std::string& error) {
    return Run("UPDATE scores SET digest = $2 WHERE id = $1",
               {PgParam::Int(id), PgParam::Bytes(digest)}, error);
}

}  // namespace kolbrisk::services
