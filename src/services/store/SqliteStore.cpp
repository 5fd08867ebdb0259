#include "services/store/SqliteStore.h"

#include <sqlite3.h>

#include "services/store/SqliteSchema.h"
#include "services/store/SqliteStatement.h"

namespace kolbrisk::services {

namespace {

constexpr const char* SCORE_COLUMNS =
    "id, share_id, created_at, score, max_number, seed, game_number, moves, digest, check_score, "
    "check_max_number, body";

// Retention deletes this many rows per transaction, so the writer is never held for long.
constexpr int64_t DELETE_BATCH = 5000;

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file,
                                               std::string& error, GroupCommitOptions batches) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    // Checked before the first read, which in WAL mode would leave journal files behind with
    // the file's own read-only permissions, so that the store stayed unwritable after the file
    // itself was made writable again.
    if (sqlite3_db_readonly(db, "main") == 1) {
        error = file.string() + " cannot be written";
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
    SqliteSchema schema(db);
    if (!SchemaMigrations::Migrate(schema, error) || !store->Prepare(error)) {
        return nullptr;
    }
    if (!store->Reachable()) {
        error = file.string() + " or its folder cannot be written";
        return nullptr;
    }
    SqliteStore* self = store.get();
    store->_batches = std::make_unique<GroupCommit>(
        [self](std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes) {
            return self->WriteBatch(scores, outcomes);
        },
        batches);
    return store;
}

SqliteStore::SqliteStore(sqlite3* db) : _db(db) {}

SqliteStore::~SqliteStore() {
    _batches.reset();
    // Statements go before the connection they belong to.
    for (auto* statement : {&_addScore, &_findByDigest, &_findByShareId, &_findById, &_countScores,
                            &_scoresAfter, &_countSessionsFrom, &_addSession, &_findSession,
                            &_addStatsRequest, &_countSessionRequest, &_countStatsRequests,
                            &_deleteRequests, &_deleteSessions, &_begin, &_commit, &_rollback,
                            &_probe}) {
        statement->reset();
    }
    sqlite3_close(_db);
}

bool SqliteStore::Prepare(std::string& error) {
    const std::string columns = SCORE_COLUMNS;
    const std::pair<std::unique_ptr<SqliteStatement>*, std::string> statements[] = {
        {&_addScore,
         "INSERT INTO scores (share_id, created_at, score, max_number, seed, game_number, moves, "
         "digest, check_score, check_max_number, body) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) "
         "ON CONFLICT DO NOTHING"},
        {&_findByDigest, "SELECT " + columns + " FROM scores WHERE digest = ?"},
        {&_findByShareId,
         "SELECT " + columns + " FROM scores WHERE share_id = ?1 UNION ALL SELECT " + columns +
             " FROM scores WHERE id = (SELECT kept_id FROM share_aliases WHERE share_id = ?1)"},
        {&_findById, "SELECT " + columns + " FROM scores WHERE id = ?"},
        {&_countScores, "SELECT COUNT(*) FROM scores"},
        {&_scoresAfter,
         "SELECT id, created_at, score, max_number, seed FROM scores WHERE id > ? ORDER BY id "
         "LIMIT ?"},
        {&_countSessionsFrom,
         "SELECT COUNT(*) FROM stats_sessions WHERE address = ? AND created_at >= ?"},
        {&_addSession,
         "INSERT INTO stats_sessions (session_key, day, created_at, address) VALUES (?, ?, ?, ?)"},
        {&_findSession, "SELECT created_at, requests FROM stats_sessions WHERE session_key = ?"},
        {&_addStatsRequest,
         "INSERT INTO stats_requests (action, session_key, query, created_at) VALUES (?, ?, ?, ?)"},
        {&_countSessionRequest,
         "UPDATE stats_sessions SET requests = requests + 1 WHERE session_key = ?"},
        {&_countStatsRequests, "SELECT COUNT(*) FROM stats_requests WHERE action = ?"},
        {&_deleteRequests,
         "DELETE FROM stats_requests WHERE id IN (SELECT id FROM stats_requests WHERE created_at "
         "< ? LIMIT ?)"},
        {&_deleteSessions,
         "DELETE FROM stats_sessions WHERE session_key IN (SELECT session_key FROM stats_sessions "
         "WHERE created_at < ? LIMIT ?)"},
        {&_begin, "BEGIN IMMEDIATE"},
        {&_commit, "COMMIT"},
        {&_rollback, "ROLLBACK"},
        // A write that commits and changes nothing: the header's application id set to itself.
        {&_probe, "PRAGMA application_id = 0"},
    };
    for (const auto& [statement, sql] : statements) {
        *statement = std::make_unique<SqliteStatement>(_db, sql, &_errors);
        if (!(*statement)->Valid()) {
            error = sqlite3_errmsg(_db);
            return false;
        }
    }
    return true;
}

bool SqliteStore::Reachable() {
    std::lock_guard lock(_mutex);
    return _probe->Run();
}

bool SqliteStore::Begin() {
    return _begin->Run();
}

bool SqliteStore::Finish(bool ok) {
    if (ok && _commit->Run()) {
        return true;
    }
    if (!sqlite3_get_autocommit(_db)) {
        _rollback->Run();
    }
    return false;
}

bool SqliteStore::AddScore(const StoredScore& s) {
    return _batches->Add(s) == BatchedScore::Stored;
}

bool SqliteStore::WriteBatch(std::span<const StoredScore* const> scores,
                             std::vector<BatchedScore>& outcomes) {
    std::lock_guard lock(_mutex);
    if (!Begin()) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; i < scores.size() && ok; ++i) {
        ok = Insert(*scores[i], outcomes[i]);
    }
    return Finish(ok);
}

bool SqliteStore::Insert(const StoredScore& s, BatchedScore& outcome) {
    SqliteStatement& st = *_addScore;
    const auto optional = [&](int index, const std::optional<int32_t>& value) {
        return value ? st.Bind(index, *value) : st.BindNull(index);
    };
    const bool bound = st.Bind(1, s.shareId) && st.Bind(2, s.createdAt) && st.Bind(3, s.score) &&
                       st.Bind(4, s.maxNumber) && st.Bind(5, s.seed) && st.Bind(6, s.gameNumber) &&
                       st.Bind(7, s.moves) && st.Bind(8, std::span<const uint8_t>(s.digest)) &&
                       optional(9, s.checkScore) && optional(10, s.checkMaxNumber) &&
                       st.Bind(11, std::span<const uint8_t>(s.body));
    if (!bound) {
        st.Reset();
        return false;
    }
    if (!st.Run()) {
        return false;
    }
    // A row already there (a digest or a share id) is left alone, and so are the batch's others.
    outcome = sqlite3_changes(_db) == 1 ? BatchedScore::Stored : BatchedScore::Taken;
    return true;
}

std::optional<StoredScore> SqliteStore::FindScore(SqliteStatement& st) {
    std::optional<StoredScore> found;
    const auto optional = [](sqlite3_stmt* row, int column) -> std::optional<int32_t> {
        if (sqlite3_column_type(row, column) == SQLITE_NULL) {
            return std::nullopt;
        }
        return sqlite3_column_int(row, column);
    };
    const bool ok = st.Run([&](sqlite3_stmt* row) {
        if (found) {
            return;
        }
        StoredScore s;
        s.id = sqlite3_column_int64(row, 0);
        s.shareId = SqliteStatement::Text(row, 1);
        s.createdAt = sqlite3_column_int64(row, 2);
        s.score = sqlite3_column_int(row, 3);
        s.maxNumber = sqlite3_column_int(row, 4);
        s.seed = sqlite3_column_int(row, 5);
        s.gameNumber = sqlite3_column_int(row, 6);
        s.moves = sqlite3_column_int(row, 7);
        s.digest = SqliteStatement::Blob(row, 8);
        s.checkScore = optional(row, 9);
        s.checkMaxNumber = optional(row, 10);
        s.body = SqliteStatement::Blob(row, 11);
        found = std::move(s);
    });
    return ok ? found : std::nullopt;
}

std::optional<StoredScore> SqliteStore::FindByDigest(std::span<const uint8_t> digest) {
    std::lock_guard lock(_mutex);
    if (!_findByDigest->Bind(1, digest)) {
        _findByDigest->Reset();
        return std::nullopt;
    }
    return FindScore(*_findByDigest);
}

std::optional<StoredScore> SqliteStore::FindByShareId(const std::string& shareId) {
    std::lock_guard lock(_mutex);
    if (!_findByShareId->Bind(1, shareId)) {
        _findByShareId->Reset();
        return std::nullopt;
    }
    return FindScore(*_findByShareId);
}

std::optional<StoredScore> SqliteStore::FindById(int64_t id) {
    std::lock_guard lock(_mutex);
    if (!_findById->Bind(1, id)) {
        _findById->Reset();
        return std::nullopt;
    }
    return FindScore(*_findById);
}

namespace {

std::optional<int64_t> SingleCount(SqliteStatement& statement) {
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

std::optional<std::vector<RankRow>> SqliteStore::ScoresAfter(int64_t afterId, size_t limit) {
    std::lock_guard lock(_mutex);
    SqliteStatement& st = *_scoresAfter;
    if (!st.Bind(1, afterId) || !st.Bind(2, static_cast<int64_t>(limit))) {
        st.Reset();
        return std::nullopt;
    }
    std::vector<RankRow> rows;
    if (!st.Run([&](sqlite3_stmt* row) {
            rows.push_back({sqlite3_column_int64(row, 0), sqlite3_column_int64(row, 1),
                            sqlite3_column_int(row, 2), sqlite3_column_int(row, 3),
                            sqlite3_column_int(row, 4)});
        })) {
        return std::nullopt;
    }
    return rows;
}

SessionAdded SqliteStore::AddSession(const std::string& key, const std::string& day,
                                     int64_t createdAt, const std::string& address, int64_t since,
                                     int64_t maxPerAddress) {
    std::lock_guard lock(_mutex);
    if (!Begin()) {
        return SessionAdded::Failed;
    }
    SqliteStatement& count = *_countSessionsFrom;
    const std::optional<int64_t> held =
        count.Bind(1, address) && count.Bind(2, since) ? SingleCount(count) : std::nullopt;
    if (!held) {
        count.Reset();
        Finish(false);
        return SessionAdded::Failed;
    }
    if (*held >= maxPerAddress) {
        Finish(false);
        return SessionAdded::TooMany;
    }
    SqliteStatement& st = *_addSession;
    const bool stored = st.Bind(1, key) && st.Bind(2, day) && st.Bind(3, createdAt) &&
                        st.Bind(4, address) && st.Run();
    const bool taken = !stored && (st.LastResult() & 0xFF) == SQLITE_CONSTRAINT;
    st.Reset();
    if (!Finish(stored)) {
        return taken ? SessionAdded::KeyTaken : SessionAdded::Failed;
    }
    return SessionAdded::Stored;
}

RequestAdded SqliteStore::AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                          const std::string& query, int64_t createdAt,
                                          int64_t notBefore, int64_t maxRequests) {
    std::lock_guard lock(_mutex);
    if (!Begin()) {
        return RequestAdded::Failed;
    }
    SqliteStatement& find = *_findSession;
    bool found = false;
    int64_t sessionCreated = 0, requests = 0;
    if (!find.Bind(1, sessionKey) || !find.Run([&](sqlite3_stmt* row) {
            found = true;
            sessionCreated = sqlite3_column_int64(row, 0);
            requests = sqlite3_column_int64(row, 1);
        })) {
        find.Reset();
        Finish(false);
        return RequestAdded::Failed;
    }
    RequestAdded refusal = RequestAdded::Stored;
    if (!found) {
        refusal = RequestAdded::UnknownSession;
    } else if (sessionCreated < notBefore) {
        refusal = RequestAdded::Expired;
    } else if (requests >= maxRequests) {
        refusal = RequestAdded::TooMany;
    }
    if (refusal != RequestAdded::Stored) {
        Finish(false);
        return refusal;
    }
    SqliteStatement& add = *_addStatsRequest;
    SqliteStatement& counted = *_countSessionRequest;
    const bool stored = add.Bind(1, action) && add.Bind(2, sessionKey) && add.Bind(3, query) &&
                        add.Bind(4, createdAt) && add.Run() && counted.Bind(1, sessionKey) &&
                        counted.Run();
    add.Reset();
    counted.Reset();
    return Finish(stored) ? RequestAdded::Stored : RequestAdded::Failed;
}

std::optional<int64_t> SqliteStore::CountStatsRequests(const std::string& action) {
    std::lock_guard lock(_mutex);
    if (!_countStatsRequests->Bind(1, action)) {
        _countStatsRequests->Reset();
        return std::nullopt;
    }
    return SingleCount(*_countStatsRequests);
}

std::optional<int64_t> SqliteStore::DeleteStatsBefore(int64_t before) {
    int64_t deleted = 0;
    for (SqliteStatement* statement : {_deleteRequests.get(), _deleteSessions.get()}) {
        for (;;) {
            // The lock is taken per batch: storing goes on between them.
            std::lock_guard lock(_mutex);
            if (!statement->Bind(1, before) || !statement->Bind(2, DELETE_BATCH) ||
                !statement->Run()) {
                statement->Reset();
                return std::nullopt;
            }
            const int64_t changed = sqlite3_changes64(_db);
            if (statement == _deleteRequests.get()) {
                deleted += changed;
            }
            if (changed < DELETE_BATCH) {
                break;
            }
        }
    }
    return deleted;
}

}  // namespace kolbrisk::services
