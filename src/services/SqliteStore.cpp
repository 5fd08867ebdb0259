#include "services/SqliteStore.h"

#include <sqlite3.h>

#include <functional>

namespace kolbrisk::services {

namespace {

// Period queries scan the index on (created_at, score) or (created_at, max_number) alone, so a
// rank reads only the rows of its period.
constexpr const char* SCHEMA = R"(
CREATE TABLE IF NOT EXISTS scores (
    id INTEGER PRIMARY KEY,
    share_id TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL,
    score INTEGER NOT NULL,
    max_number INTEGER NOT NULL,
    seed INTEGER NOT NULL,
    game_number INTEGER NOT NULL,
    moves INTEGER NOT NULL,
    identity BLOB NOT NULL UNIQUE,
    body BLOB NOT NULL
);
CREATE INDEX IF NOT EXISTS scores_by_time_score ON scores (created_at, score);
CREATE INDEX IF NOT EXISTS scores_by_time_number ON scores (created_at, max_number);
CREATE TABLE IF NOT EXISTS stats_sessions (
    session_key TEXT PRIMARY KEY,
    day TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS stats_requests (
    id INTEGER PRIMARY KEY,
    action TEXT NOT NULL,
    session_key TEXT NOT NULL,
    query TEXT NOT NULL,
    created_at INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS stats_requests_by_action ON stats_requests (action, created_at);
)";

constexpr const char* SCORE_COLUMNS =
    "share_id, created_at, score, max_number, seed, game_number, moves, identity, body";

}  // namespace

// A prepared statement, reset and unbound after every use.
class SqliteStore::Statement {
public:
    Statement(sqlite3* db, const std::string& sql) {
        if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &_statement,
                               nullptr) != SQLITE_OK) {
            _statement = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Valid() const { return _statement != nullptr; }
    sqlite3_stmt* get() { return _statement; }

    bool Bind(int index, int64_t value) {
        return sqlite3_bind_int64(_statement, index, value) == SQLITE_OK;
    }
    bool Bind(int index, const std::string& text) {
        return sqlite3_bind_text(_statement, index, text.data(), static_cast<int>(text.size()),
                                 SQLITE_TRANSIENT) == SQLITE_OK;
    }
    bool Bind(int index, std::span<const uint8_t> blob) {
        // A zero-length blob must still be a blob, not NULL.
        static const uint8_t empty = 0;
        return sqlite3_bind_blob(_statement, index, blob.empty() ? &empty : blob.data(),
                                 static_cast<int>(blob.size()), SQLITE_TRANSIENT) == SQLITE_OK;
    }

    // Runs the statement, calling `row` for each result row; false on any error.
    bool Run(const std::function<void(sqlite3_stmt*)>& row = {}) {
        int rc;
        while ((rc = sqlite3_step(_statement)) == SQLITE_ROW) {
            if (row) {
                row(_statement);
            }
        }
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
        return rc == SQLITE_DONE;
    }

    void Reset() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }

private:
    sqlite3_stmt* _statement = nullptr;
};

namespace {

std::string TextColumn(sqlite3_stmt* s, int column) {
    const auto* text = sqlite3_column_text(s, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(s, column)))
                : std::string();
}

std::vector<uint8_t> BlobColumn(sqlite3_stmt* s, int column) {
    const auto* blob = static_cast<const uint8_t*>(sqlite3_column_blob(s, column));
    const int size = sqlite3_column_bytes(s, column);
    return blob ? std::vector<uint8_t>(blob, blob + size) : std::vector<uint8_t>();
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file,
                                               std::string& error) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteStore> store(new SqliteStore(db));
    // FULL: in WAL mode NORMAL may lose the last commits on a power cut, and an accepted game
    // must survive once its answer is out.
    for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL",
                               "PRAGMA busy_timeout=5000", "PRAGMA foreign_keys=ON"}) {
        if (sqlite3_exec(db, pragma, nullptr, nullptr, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db);
            return nullptr;
        }
    }
    if (sqlite3_exec(db, SCHEMA, nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        return nullptr;
    }
    if (!store->Prepare(error)) {
        return nullptr;
    }
    return store;
}

SqliteStore::SqliteStore(sqlite3* db) : _db(db) {}

SqliteStore::~SqliteStore() {
    // Statements go before the connection they belong to.
    _addScore.reset();
    _findByIdentity.reset();
    _findByShareId.reset();
    _countScores.reset();
    _compare.reset();
    _countByNumber.reset();
    _addSession.reset();
    _hasSession.reset();
    _addStatsRequest.reset();
    _countStatsRequests.reset();
    sqlite3_close(_db);
}

bool SqliteStore::Prepare(std::string& error) {
    const std::string columns = SCORE_COLUMNS;
    const std::pair<std::unique_ptr<Statement>*, std::string> statements[] = {
        {&_addScore, "INSERT INTO scores (" + columns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"},
        {&_findByIdentity, "SELECT " + columns + " FROM scores WHERE identity = ?"},
        {&_findByShareId, "SELECT " + columns + " FROM scores WHERE share_id = ?"},
        {&_countScores, "SELECT COUNT(*) FROM scores"},
        {&_compare,
         "SELECT COUNT(*), COALESCE(SUM(score < ?3), 0), COALESCE(SUM(score > ?3), 0) "
         "FROM scores WHERE created_at BETWEEN ?1 AND ?2"},
        {&_countByNumber,
         "SELECT max_number, COUNT(*) FROM scores WHERE created_at BETWEEN ? AND ? "
         "GROUP BY max_number ORDER BY max_number"},
        {&_addSession,
         "INSERT INTO stats_sessions (session_key, day, created_at) VALUES (?, ?, ?)"},
        {&_hasSession, "SELECT 1 FROM stats_sessions WHERE session_key = ?"},
        {&_addStatsRequest,
         "INSERT INTO stats_requests (action, session_key, query, created_at) VALUES (?, ?, ?, ?)"},
        {&_countStatsRequests, "SELECT COUNT(*) FROM stats_requests WHERE action = ?"},
    };
    for (const auto& [statement, sql] : statements) {
        *statement = std::make_unique<Statement>(_db, sql);
        if (!(*statement)->Valid()) {
            error = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

bool SqliteStore::AddScore(const StoredScore& s) {
    std::lock_guard lock(_mutex);
    Statement& st = *_addScore;
    const bool bound = st.Bind(1, s.shareId) && st.Bind(2, s.createdAt) && st.Bind(3, s.score) &&
                       st.Bind(4, s.maxNumber) && st.Bind(5, s.seed) && st.Bind(6, s.gameNumber) &&
                       st.Bind(7, s.moves) && st.Bind(8, std::span<const uint8_t>(s.identity)) &&
                       st.Bind(9, std::span<const uint8_t>(s.body));
    if (!bound) {
        st.Reset();
        return false;
    }
    return st.Run();
}

std::optional<StoredScore> SqliteStore::FindScore(Statement& st) {
    std::optional<StoredScore> found;
    const bool ok = st.Run([&](sqlite3_stmt* row) {
        StoredScore s;
        s.shareId = TextColumn(row, 0);
        s.createdAt = sqlite3_column_int64(row, 1);
        s.score = sqlite3_column_int(row, 2);
        s.maxNumber = sqlite3_column_int(row, 3);
        s.seed = sqlite3_column_int(row, 4);
        s.gameNumber = sqlite3_column_int(row, 5);
        s.moves = sqlite3_column_int(row, 6);
        s.identity = BlobColumn(row, 7);
        s.body = BlobColumn(row, 8);
        found = std::move(s);
    });
    return ok ? found : std::nullopt;
}

std::optional<StoredScore> SqliteStore::FindByIdentity(std::span<const uint8_t> identity) {
    std::lock_guard lock(_mutex);
    if (!_findByIdentity->Bind(1, identity)) {
        _findByIdentity->Reset();
        return std::nullopt;
    }
    return FindScore(*_findByIdentity);
}

// For an alias the result is the kept score, whose shareId is its own and not the one asked for.
std::optional<StoredScore> SqliteStore::FindByShareId(const std::string& shareId) {
    std::lock_guard lock(_mutex);
    if (!_findByShareId->Bind(1, shareId)) {
        _findByShareId->Reset();
        return std::nullopt;
    }
    return FindScore(*_findByShareId);
}

namespace {

std::optional<int64_t> SingleCount(auto& statement) {
    int64_t count = 0;
    if (!statement.Run([&](sqlite3_stmt* row) { count = sqlite3_column_int64(row, 0); })) {
        return std::nullopt;
    }
    return count;
}

}  // namespace

std::optional<int64_t> SqliteStore::CountScores() {
    std::lock_guard lock(_mutex);
    return SingleCount(*_countScores);
}

std::optional<PeriodCounts> SqliteStore::Compare(int64_t since, int64_t until, int32_t score) {
    std::lock_guard lock(_mutex);
    Statement& st = *_compare;
    if (!st.Bind(1, since) || !st.Bind(2, until) || !st.Bind(3, score)) {
        st.Reset();
        return std::nullopt;
    }
    PeriodCounts counts;
    if (!st.Run([&](sqlite3_stmt* row) {
            counts = {sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1),
                      sqlite3_column_int64(row, 2)};
        })) {
        return std::nullopt;
    }
    return counts;
}

std::optional<std::vector<int64_t>> SqliteStore::CountScoresByRange(
    int64_t since, int64_t until, std::span<const int32_t> lowerBounds) {
    if (lowerBounds.empty()) {
        return std::vector<int64_t>();
    }
    // The statement's shape depends only on how many ranges there are, never on a value: the
    // bounds are bound like everything else.
    std::string sql = "SELECT CASE";
    for (size_t i = lowerBounds.size(); i-- > 0;) {
        sql += " WHEN score >= ?" + std::to_string(i + 3) + " THEN " + std::to_string(i);
    }
    sql +=
        " ELSE -1 END AS bucket, COUNT(*) FROM scores WHERE created_at BETWEEN ?1 AND ?2 "
        "GROUP BY bucket";
    std::lock_guard lock(_mutex);
    Statement st(_db, sql);
    if (!st.Valid() || !st.Bind(1, since) || !st.Bind(2, until)) {
        return std::nullopt;
    }
    for (size_t i = 0; i < lowerBounds.size(); ++i) {
        if (!st.Bind(static_cast<int>(i + 3), lowerBounds[i])) {
            return std::nullopt;
        }
    }
    std::vector<int64_t> counts(lowerBounds.size(), 0);
    if (!st.Run([&](sqlite3_stmt* row) {
            const int64_t bucket = sqlite3_column_int64(row, 0);
            if (bucket >= 0 && bucket < static_cast<int64_t>(counts.size())) {
                counts[static_cast<size_t>(bucket)] = sqlite3_column_int64(row, 1);
            }
        })) {
        return std::nullopt;
    }
    return counts;
}

std::optional<std::vector<std::pair<int32_t, int64_t>>> SqliteStore::CountScoresByNumber(
    int64_t since, int64_t until) {
    std::lock_guard lock(_mutex);
    Statement& st = *_countByNumber;
    if (!st.Bind(1, since) || !st.Bind(2, until)) {
        st.Reset();
        return std::nullopt;
    }
    std::vector<std::pair<int32_t, int64_t>> counts;
    if (!st.Run([&](sqlite3_stmt* row) {
            counts.emplace_back(sqlite3_column_int(row, 0), sqlite3_column_int64(row, 1));
        })) {
        return std::nullopt;
    }
    return counts;
}

bool SqliteStore::AddSession(const std::string& key, const std::string& day, int64_t createdAt) {
    std::lock_guard lock(_mutex);
    Statement& st = *_addSession;
    if (!st.Bind(1, key) || !st.Bind(2, day) || !st.Bind(3, createdAt)) {
        st.Reset();
        return false;
    }
    return st.Run();
}

std::optional<bool> SqliteStore::HasSession(const std::string& key) {
    std::lock_guard lock(_mutex);
    Statement& st = *_hasSession;
    if (!st.Bind(1, key)) {
        st.Reset();
        return std::nullopt;
    }
    bool found = false;
    if (!st.Run([&](sqlite3_stmt*) { found = true; })) {
        return std::nullopt;
    }
    return found;
}

bool SqliteStore::AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                  const std::string& query, int64_t createdAt) {
    std::lock_guard lock(_mutex);
    Statement& st = *_addStatsRequest;
    if (!st.Bind(1, action) || !st.Bind(2, sessionKey) || !st.Bind(3, query) ||
        !st.Bind(4, createdAt)) {
        st.Reset();
        return false;
    }
    return st.Run();
}

// Counts the rows still kept, so the number falls when DeleteStatsBefore removes old ones.
std::optional<int64_t> SqliteStore::CountStatsRequests(const std::string& action) {
    std::lock_guard lock(_mutex);
    if (!_countStatsRequests->Bind(1, action)) {
        _countStatsRequests->Reset();
        return std::nullopt;
    }
    return SingleCount(*_countStatsRequests);
}

}  // namespace kolbrisk::services
