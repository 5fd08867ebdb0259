#include "services/PgStore.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kolbrisk::services {

namespace {

// Numbered schema steps, applied in order and recorded in schema_version. A step is never
// changed once released: a later change is a new step.
constexpr const char* MIGRATIONS[] = {
    // 1: the games, the statistics sessions and their requests.
    R"(
CREATE TABLE scores (
    id BIGSERIAL PRIMARY KEY,
    share_id TEXT NOT NULL UNIQUE,
    created_at BIGINT NOT NULL,
    score INTEGER NOT NULL,
    max_number INTEGER NOT NULL,
    seed INTEGER NOT NULL,
    game_number INTEGER NOT NULL,
    moves INTEGER NOT NULL,
    identity BYTEA NOT NULL UNIQUE,
    body BYTEA NOT NULL
);
CREATE INDEX scores_by_time_score ON scores (created_at, score);
CREATE INDEX scores_by_time_number ON scores (created_at, max_number);
CREATE TABLE stats_sessions (
    session_key TEXT PRIMARY KEY,
    day TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE TABLE stats_requests (
    id BIGSERIAL PRIMARY KEY,
    action TEXT NOT NULL,
    session_key TEXT NOT NULL,
    query TEXT NOT NULL,
    created_at BIGINT NOT NULL
);
CREATE INDEX stats_requests_by_action ON stats_requests (action, created_at);
)",
};
constexpr int SCHEMA_VERSION = static_cast<int>(std::size(MIGRATIONS));
// Several instances may start at once on an empty database: one migrates, the others wait on
// this lock and then find the schema current.
constexpr const char* MIGRATION_LOCK = "SELECT pg_advisory_xact_lock(7262746972)";

constexpr const char* SCORE_COLUMNS =
    "share_id, created_at, score, max_number, seed, game_number, moves, identity, body";

struct Statement {
    const char* name;
    std::string sql;
};

const std::vector<Statement>& Statements() {
    static const std::vector<Statement> statements = {
        {"add_score", std::string("INSERT INTO scores (") + SCORE_COLUMNS +
                          ") VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9)"},
        {"find_by_identity",
         std::string("SELECT ") + SCORE_COLUMNS + " FROM scores WHERE identity = $1"},
        {"find_by_share_id",
         std::string("SELECT ") + SCORE_COLUMNS + " FROM scores WHERE share_id = $1"},
        {"count_scores", "SELECT COUNT(*) FROM scores"},
        {"compare",
         "SELECT COUNT(*), COUNT(*) FILTER (WHERE score < $3), COUNT(*) FILTER (WHERE score > $3) "
         "FROM scores WHERE created_at BETWEEN $1 AND $2"},
        // width_bucket counts the (ascending) bounds at or below the score.
        {"count_by_range",
         "SELECT width_bucket(score, $3::integer[]) - 1 AS bucket, COUNT(*) FROM scores "
         "WHERE created_at BETWEEN $1 AND $2 GROUP BY bucket"},
        {"count_by_number",
         "SELECT max_number, COUNT(*) FROM scores WHERE created_at BETWEEN $1 AND $2 "
         "GROUP BY max_number ORDER BY max_number"},
        {"add_session", "INSERT INTO stats_sessions (session_key, day, created_at) VALUES ($1, $2, $3)"},
        {"has_session", "SELECT 1 FROM stats_sessions WHERE session_key = $1"},
        {"add_stats_request",
         "INSERT INTO stats_requests (action, session_key, query, created_at) "
         "VALUES ($1, $2, $3, $4)"},
        {"count_stats_requests", "SELECT COUNT(*) FROM stats_requests WHERE action = $1"},
        {"ping", "SELECT 1"},
    };
    return statements;
}

constexpr const char* UNIQUE_VIOLATION = "23505";

}  // namespace

// One query's result, cleared when it goes.
class PgStore::Result {
public:
    explicit Result(PGresult* result) : _result(result) {}
    ~Result() { PQclear(_result); }
    Result(const Result&) = delete;
    Result& operator=(const Result&) = delete;

    bool Ok() const {
        const ExecStatusType status = PQresultStatus(_result);
        return _result != nullptr && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK);
    }
    bool UniqueViolation() const {
        const char* state = _result ? PQresultErrorField(_result, PG_DIAG_SQLSTATE) : nullptr;
        return state != nullptr && std::strcmp(state, UNIQUE_VIOLATION) == 0;
    }
    int Rows() const { return PQntuples(_result); }
    int64_t Int(int row, int column) const {
        return std::strtoll(PQgetvalue(_result, row, column), nullptr, 10);
    }
    std::string Text(int row, int column) const {
        return std::string(PQgetvalue(_result, row, column),
                           static_cast<size_t>(PQgetlength(_result, row, column)));
    }
    // A bytea column, sent by the server in its hex text form.
    std::vector<uint8_t> Bytes(int row, int column) const {
        size_t length = 0;
        unsigned char* bytes = PQunescapeBytea(
            reinterpret_cast<const unsigned char*>(PQgetvalue(_result, row, column)), &length);
        std::vector<uint8_t> out(bytes, bytes + (bytes ? length : 0));
        PQfreemem(bytes);
        return out;
    }

private:
    PGresult* _result;
};

// One connection with every statement prepared on it.
class PgStore::Connection {
public:
    ~Connection() { PQfinish(_conn); }

    bool Ok() const { return _conn != nullptr && PQstatus(_conn) == CONNECTION_OK && _prepared; }

    // Connects afresh and prepares the statements; false with `error` set on any failure.
    using Hook = bool (*)(Connection&, std::string&);
    // `beforePrepare`, when given, runs once connected (the schema's steps).
    bool Connect(const std::string& url, std::string& error, Hook beforePrepare) {
        PQfinish(_conn);
        _prepared = false;
        // The URL may set its own connect_timeout: later keywords override earlier ones.
        const char* keys[] = {"connect_timeout", "dbname", nullptr};
        const char* values[] = {"3", url.c_str(), nullptr};
        _conn = PQconnectdbParams(keys, values, 1);
        if (_conn == nullptr || PQstatus(_conn) != CONNECTION_OK) {
            error = _conn ? PQerrorMessage(_conn) : "out of memory";
            return false;
        }
        // The server's notices ("already exists, skipping") are no news to an operator.
        PQsetNoticeProcessor(_conn, [](void*, const char*) {}, nullptr);
        if (beforePrepare != nullptr && !beforePrepare(*this, error)) {
            return false;
        }
        for (const Statement& s : Statements()) {
            Result prepared(PQprepare(_conn, s.name, s.sql.c_str(), 0, nullptr));
            if (!prepared.Ok()) {
                error = PQerrorMessage(_conn);
                return false;
            }
        }
        _prepared = true;
        return true;
    }

    std::unique_ptr<Result> Run(const char* name, const std::vector<Param>& params) {
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (const Param& p : params) {
            values.push_back(p.bytes.data());
            lengths.push_back(static_cast<int>(p.bytes.size()));
            formats.push_back(p.binary ? 1 : 0);
        }
        return std::make_unique<Result>(PQexecPrepared(
            _conn, name, static_cast<int>(params.size()), values.data(), lengths.data(),
            formats.data(), 0));
    }

    // A fixed text with no values in it (the schema's steps).
    std::unique_ptr<Result> Exec(const char* sql) {
        return std::make_unique<Result>(PQexec(_conn, sql));
    }

    std::string Error() const { return _conn ? PQerrorMessage(_conn) : "not connected"; }

private:
    PGconn* _conn = nullptr;
    bool _prepared = false;
};

PgStore::Param PgStore::Int(int64_t value) {
    return {std::to_string(value), false};
}

PgStore::Param PgStore::Text(const std::string& text) {
    return {text, false};
}

PgStore::Param PgStore::Bytes(std::span<const uint8_t> bytes) {
    return {std::string(bytes.begin(), bytes.end()), true};
}

bool PgStore::Migrate(Connection& c, std::string& error) {
    auto run = [&](const char* sql) {
        const std::unique_ptr<Result> result = c.Exec(sql);
        if (!result->Ok()) {
            error = c.Error();
            return false;
        }
        return true;
    };
    if (!run("BEGIN") || !run(MIGRATION_LOCK) ||
        !run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)")) {
        run("ROLLBACK");
        return false;
    }
    const std::unique_ptr<Result> current = c.Exec("SELECT COALESCE(MAX(version), 0) FROM schema_version");
    if (!current->Ok() || current->Rows() != 1) {
        error = c.Error();
        run("ROLLBACK");
        return false;
    }
    const int64_t version = current->Int(0, 0);
    if (version > SCHEMA_VERSION) {
        error = "the database's schema is version " + std::to_string(version) +
                ", newer than this program's " + std::to_string(SCHEMA_VERSION) +
                "; run a newer kolbrisk-services";
        run("ROLLBACK");
        return false;
    }
    for (int step = static_cast<int>(version); step < SCHEMA_VERSION; ++step) {
        const std::string record =
            "INSERT INTO schema_version (version) VALUES (" + std::to_string(step + 1) + ")";
        if (!run(MIGRATIONS[step]) || !run(record.c_str())) {
            error = "schema step " + std::to_string(step + 1) + ": " + error;
            run("ROLLBACK");
            return false;
        }
    }
    return run("COMMIT");
}

std::unique_ptr<PgStore> PgStore::Open(const std::string& url, std::string& error,
                                       size_t connections) {
    std::unique_ptr<PgStore> store(new PgStore(url));
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        auto c = std::make_unique<Connection>();
        // The schema must be current before any statement is prepared against it.
        if (!c->Connect(url, error, i == 0 ? &Migrate : nullptr)) {
            return nullptr;
        }
        store->_idle.push_back(std::move(c));
    }
    return store;
}

PgStore::PgStore(std::string url) : _url(std::move(url)) {}

PgStore::~PgStore() = default;

std::unique_ptr<PgStore::Connection> PgStore::Take() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_idle.empty(); });
    std::unique_ptr<Connection> c = std::move(_idle.back());
    _idle.pop_back();
    return c;
}

void PgStore::Give(std::unique_ptr<Connection> connection) {
    {
        std::lock_guard lock(_mutex);
        _idle.push_back(std::move(connection));
    }
    _returned.notify_one();
}

bool PgStore::Reconnect(Connection& c) {
    {
        std::lock_guard lock(_mutex);
        if (std::chrono::steady_clock::now() < _retryAt) {
            return false;
        }
    }
    std::string error;
    const bool connected = c.Connect(_url, error, nullptr);
    std::lock_guard lock(_mutex);
    if (connected) {
        _backoff = std::chrono::milliseconds(0);
    } else {
        _backoff = std::clamp(_backoff * 2, MIN_BACKOFF, MAX_BACKOFF);
        _retryAt = std::chrono::steady_clock::now() + _backoff;
    }
    return connected;
}

std::unique_ptr<PgStore::Result> PgStore::Exec(const char* name, const std::vector<Param>& params) {
    std::unique_ptr<Connection> c = Take();
    std::unique_ptr<Result> result;
    // A second attempt only after the link itself was lost (a restarted server leaves every
    // pooled connection dead). Writes are safe to repeat: a game's row is unique by its
    // identity, so a first attempt that did commit makes the second a unique violation, which
    // the caller resolves by reading the row.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!c->Ok() && !Reconnect(*c)) {
            break;
        }
        result = c->Run(name, params);
        if (result->Ok() || c->Ok()) {
            break;
        }
    }
    if (!result || (!result->Ok() && !result->UniqueViolation())) {
        std::lock_guard lock(_mutex);
        ++_errors;
    }
    Give(std::move(c));
    return result;
}

uint64_t PgStore::Errors() const {
    std::lock_guard lock(_mutex);
    return _errors;
}

bool PgStore::Reachable() {
    const std::unique_ptr<Result> result = Exec("ping", {});
    return result && result->Ok();
}

std::optional<StoredScore> PgStore::FindScore(const char* name, const std::vector<Param>& params) {
    const std::unique_ptr<Result> r = Exec(name, params);
    if (!r || !r->Ok()) {
        return std::nullopt;
    }
    if (r->Rows() == 0) {
        return std::nullopt;
    }
    StoredScore s;
    s.shareId = r->Text(0, 0);
    s.createdAt = r->Int(0, 1);
    s.score = static_cast<int32_t>(r->Int(0, 2));
    s.maxNumber = static_cast<int32_t>(r->Int(0, 3));
    s.seed = static_cast<int32_t>(r->Int(0, 4));
    s.gameNumber = static_cast<int32_t>(r->Int(0, 5));
    s.moves = static_cast<int32_t>(r->Int(0, 6));
    s.identity = r->Bytes(0, 7);
    s.body = r->Bytes(0, 8);
    return s;
}

bool PgStore::AddScore(const StoredScore& s) {
    const std::unique_ptr<Result> r =
        Exec("add_score", {Text(s.shareId), Int(s.createdAt), Int(s.score), Int(s.maxNumber),
                           Int(s.seed), Int(s.gameNumber), Int(s.moves), Bytes(s.identity),
                           Bytes(s.body)});
    return r && r->Ok();
}

std::optional<StoredScore> PgStore::FindByIdentity(std::span<const uint8_t> identity) {
    return FindScore("find_by_identity", {Bytes(identity)});
}

std::optional<StoredScore> PgStore::FindByShareId(const std::string& shareId) {
    return FindScore("find_by_share_id", {Text(shareId)});
}

std::optional<int64_t> PgStore::SingleCount(const char* name, const std::vector<Param>& params) {
    const std::unique_ptr<Result> r = Exec(name, params);
    if (!r || !r->Ok() || r->Rows() != 1) {
        return std::nullopt;
    }
    return r->Int(0, 0);
}

std::optional<int64_t> PgStore::CountScores() {
    return SingleCount("count_scores", {});
}

std::optional<PeriodCounts> PgStore::Compare(int64_t since, int64_t until, int32_t score) {
    const std::unique_ptr<Result> r = Exec("compare", {Int(since), Int(until), Int(score)});
    if (!r || !r->Ok() || r->Rows() != 1) {
        return std::nullopt;
    }
    return PeriodCounts{r->Int(0, 0), r->Int(0, 1), r->Int(0, 2)};
}

std::optional<std::vector<int64_t>> PgStore::CountScoresByRange(
    int64_t since, int64_t until, std::span<const int32_t> lowerBounds) {
    if (lowerBounds.empty()) {
        return std::vector<int64_t>();
    }
    std::string bounds = "{";
    for (size_t i = 0; i < lowerBounds.size(); ++i) {
        if (i > 0) {
            bounds += ',';
        }
        bounds += std::to_string(lowerBounds[i]);
    }
    bounds += "}";
    const std::unique_ptr<Result> r = Exec("count_by_range", {Int(since), Int(until), Text(bounds)});
    if (!r || !r->Ok()) {
        return std::nullopt;
    }
    std::vector<int64_t> counts(lowerBounds.size(), 0);
    for (int row = 0; row < r->Rows(); ++row) {
        const int64_t bucket = r->Int(row, 0);
        if (bucket >= 0 && bucket < static_cast<int64_t>(counts.size())) {
            counts[static_cast<size_t>(bucket)] = r->Int(row, 1);
        }
    }
    return counts;
}

std::optional<std::vector<std::pair<int32_t, int64_t>>> PgStore::CountScoresByNumber(
    int64_t since, int64_t until) {
    const std::unique_ptr<Result> r = Exec("count_by_number", {Int(since), Int(until)});
    if (!r || !r->Ok()) {
        return std::nullopt;
    }
    std::vector<std::pair<int32_t, int64_t>> counts;
    for (int row = 0; row < r->Rows(); ++row) {
        counts.emplace_back(static_cast<int32_t>(r->Int(row, 0)), r->Int(row, 1));
    }
    return counts;
}

bool PgStore::AddSession(const std::string& key, const std::string& day, int64_t createdAt) {
    const std::unique_ptr<Result> r = Exec("add_session", {Text(key), Text(day), Int(createdAt)});
    return r && r->Ok();
}

std::optional<bool> PgStore::HasSession(const std::string& key) {
    const std::unique_ptr<Result> r = Exec("has_session", {Text(key)});
    if (!r || !r->Ok()) {
        return std::nullopt;
    }
    return r->Rows() > 0;
}

bool PgStore::AddStatsRequest(const std::string& action, const std::string& sessionKey,
                              const std::string& query, int64_t createdAt) {
    const std::unique_ptr<Result> r = Exec(
        "add_stats_request", {Text(action), Text(sessionKey), Text(query), Int(createdAt)});
    return r && r->Ok();
}

std::optional<int64_t> PgStore::CountStatsRequests(const std::string& action) {
    return SingleCount("count_stats_requests", {Text(action)});
}

}  // namespace kolbrisk::services
