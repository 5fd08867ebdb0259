// libpq behind values that close and clear themselves; parameters go as text, bytes as binary.
#include "services/store/PgConnection.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <cstring>

namespace kolbrisk::services {

namespace {

constexpr const char* UNIQUE_VIOLATION = "23505";

struct Bound {
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;

    explicit Bound(const std::vector<PgParam>& params) {
        for (const PgParam& p : params) {
            values.push_back(p.null ? nullptr : p.bytes.data());
            lengths.push_back(static_cast<int>(p.bytes.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
    }
};

}  // namespace

PgResult::~PgResult() {
    PQclear(_result);
}

bool PgResult::Ok() const {
    const ExecStatusType status = PQresultStatus(_result);
    return _result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
}

bool PgResult::UniqueViolation() const {
    const char* state = _result ? PQresultErrorField(_result, PG_DIAG_SQLSTATE) : nullptr;
    return state != nullptr && std::strcmp(state, UNIQUE_VIOLATION) == 0;
}

int PgResult::Rows() const {
    return Ok() ? PQntuples(_result) : 0;
}

int64_t PgResult::Affected() const {
    return Ok() ? std::strtoll(PQcmdTuples(_result), nullptr, 10) : 0;
}

bool PgResult::IsNull(int row, int column) const {
    return PQgetisnull(_result, row, column) == 1;
}

int64_t PgResult::Int(int row, int column) const {
    return std::strtoll(PQgetvalue(_result, row, column), nullptr, 10);
}

std::string PgResult::Text(int row, int column) const {
    return std::string(PQgetvalue(_result, row, column),
                       static_cast<size_t>(PQgetlength(_result, row, column)));
}

std::vector<uint8_t> PgResult::Bytes(int row, int column) const {
    size_t length = 0;
    unsigned char* bytes = PQunescapeBytea(
        reinterpret_cast<const unsigned char*>(PQgetvalue(_result, row, column)), &length);
    std::vector<uint8_t> out(bytes, bytes + (bytes ? length : 0));
    PQfreemem(bytes);
    return out;
}

PgConnection::~PgConnection() {
    PQfinish(_conn);
}

bool PgConnection::Connect(const std::string& url, std::string& error) {
    PQfinish(_conn);
    _prepared = false;
    // A server that is down must fail the connect quickly; the URL may set its own time-out,
    // since later keywords override earlier ones.
    const char* keys[] = {"connect_timeout", "dbname", nullptr};
    const char* values[] = {"3", url.c_str(), nullptr};
    _conn = PQconnectdbParams(keys, values, 1);
    if (_conn == nullptr || PQstatus(_conn) != CONNECTION_OK) {
        error = _conn ? PQerrorMessage(_conn) : "out of memory";
        return false;
    }
    // The server's notices ("already exists, skipping") are no news to an operator.
    PQsetNoticeProcessor(_conn, [](void*, const char*) {}, nullptr);
    return true;
}

bool PgConnection::Prepare(const std::vector<PgStatement>& statements, std::string& error) {
    for (const PgStatement& s : statements) {
        PgResult prepared(PQprepare(_conn, s.name, s.sql.c_str(), 0, nullptr));
        if (!prepared.Ok()) {
            error = std::string(s.name) + ": " + PQerrorMessage(_conn);
            return false;
        }
    }
    _prepared = true;
    return true;
}

bool PgConnection::Ready() const {
    return _prepared && Alive();
}

bool PgConnection::Alive() const {
    return _conn != nullptr && PQstatus(_conn) == CONNECTION_OK;
}

std::unique_ptr<PgResult> PgConnection::Run(const char* name, const std::vector<PgParam>& params) {
    const Bound bound(params);
    return std::make_unique<PgResult>(PQexecPrepared(_conn, name, static_cast<int>(params.size()),
                                                     bound.values.data(), bound.lengths.data(),
                                                     bound.formats.data(), 0));
}

std::unique_ptr<PgResult> PgConnection::RunText(const std::string& sql,
                                                const std::vector<PgParam>& params) {
    if (params.empty()) {
        // Several statements in one text (a schema step) are only possible unbound.
        return std::make_unique<PgResult>(PQexec(_conn, sql.c_str()));
    }
    const Bound bound(params);
    return std::make_unique<PgResult>(PQexecParams(_conn, sql.c_str(),
                                                   static_cast<int>(params.size()), nullptr,
                                                   bound.values.data(), bound.lengths.data(),
                                                   bound.formats.data(), 0));
}

std::string PgConnection::Error() const {
    return _conn ? PQerrorMessage(_conn) : "not connected";
}

}  // namespace kolbrisk::services
