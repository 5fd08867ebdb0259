// The shared store's statements and its connection pool: every value is bound, a write of a
// score is one statement, and a broken connection is made again within the back-off.
#include "services/store/PgStore.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <set>
#include <utility>

#include "services/store/PgSchema.h"
#include "services/store/PgScoreBatch.h"

namespace kolbrisk::services {

namespace {

// Writers of scores hold this lock shared until their commit, and a reader of new rows waits
// for it exclusively: ids are drawn in one order and committed in another, and once every
// writer that drew an id up to the sequence's last value has finished, no row below it can
// still appear. Without it a reader could move past a row that commits a moment later.
constexpr const char* WRITERS_LOCK = "7262746973";
// Sessions of one client address are counted and added under a lock of that address, so that
// instances adding at once cannot pass the cap together.
constexpr const char* ADDRESS_LOCK = "72627469";  // the two-key form takes 32-bit keys

constexpr const char* SCORE_COLUMNS =
    "id, share_id, created_at, score, max_number, seed, game_number, moves, digest, check_score, "
    "check_max_number, body";

constexpr int64_t DELETE_BATCH = 5000;

const std::vector<PgStatement>& Statements() {
    static const std::vector<PgStatement> statements = {
        {"add_scores", PgScoreBatch::Sql(WRITERS_LOCK)},
        {"find_by_digest", std::string("SELECT ") + SCORE_COLUMNS + " FROM scores WHERE digest = $1"},
        {"find_by_share_id",
         std::string("SELECT ") + SCORE_COLUMNS +
             " FROM scores WHERE share_id = $1 UNION ALL SELECT " + SCORE_COLUMNS +
             " FROM scores WHERE id = (SELECT kept_id FROM share_aliases WHERE share_id = $1)"},
        {"find_by_id", std::string("SELECT ") + SCORE_COLUMNS + " FROM scores WHERE id = $1"},
        {"count_scores", "SELECT COUNT(*) FROM scores"},
        {"last_score_id",
         "SELECT COALESCE(pg_sequence_last_value(pg_get_serial_sequence('scores', 'id')), 0)"},
        {"wait_for_writers", std::string("SELECT pg_advisory_xact_lock(") + WRITERS_LOCK + ")"},
        {"scores_after",
         "SELECT id, created_at, score, max_number, seed FROM scores WHERE id > $1 AND id <= $2 "
         "ORDER BY id LIMIT $3"},
        {"lock_address",
         std::string("SELECT pg_advisory_xact_lock(") + ADDRESS_LOCK + ", hashtext($1))"},
        {"count_sessions_from",
         "SELECT COUNT(*) FROM stats_sessions WHERE address = $1 AND created_at >= $2"},
        {"add_session",
         "INSERT INTO stats_sessions (session_key, day, created_at, address) VALUES ($1, $2, $3, "
         "$4)"},
        // The cap's check, the session's count and the request's row in one statement.
        {"add_stats_request",
         "WITH counted AS (UPDATE stats_sessions SET requests = requests + 1 "
         "WHERE session_key = $2 AND created_at >= $5 AND requests < $6 RETURNING session_key) "
         "INSERT INTO stats_requests (action, session_key, query, created_at) "
         "SELECT $1::text, session_key, $3::text, $4::bigint FROM counted"},
        {"find_session", "SELECT created_at, requests FROM stats_sessions WHERE session_key = $1"},
        {"count_stats_requests", "SELECT COUNT(*) FROM stats_requests WHERE action = $1"},
        {"delete_requests",
         "DELETE FROM stats_requests WHERE id IN (SELECT id FROM stats_requests "
         "WHERE created_at < $1 LIMIT $2)"},
        {"delete_sessions",
         "DELETE FROM stats_sessions WHERE session_key IN (SELECT session_key FROM stats_sessions "
         "WHERE created_at < $1 LIMIT $2)"},
        {"ping", "SELECT 1"},
    };
    return statements;
}

}  // namespace

std::unique_ptr<PgStore> PgStore::Open(const std::string& url, std::string& error,
                                       size_t connections, GroupCommitOptions batches) {
    std::unique_ptr<PgStore> store(new PgStore(url));
    for (size_t i = 0; i < std::max<size_t>(connections, 1); ++i) {
        auto c = std::make_unique<PgConnection>();
        if (!c->Connect(url, error)) {
            return nullptr;
        }
        // The schema must be current before any statement is prepared against it.
        if (i == 0) {
            PgSchema schema(*c);
            if (!SchemaMigrations::Migrate(schema, error)) {
                return nullptr;
            }
        }
        if (!c->Prepare(Statements(), error)) {
            return nullptr;
        }
        store->_idle.push_back(std::move(c));
    }
    PgStore* self = store.get();
    store->_batches = std::make_unique<GroupCommit>(
        [self](std::span<const StoredScore* const> scores, std::vector<BatchedScore>& outcomes) {
            return self->WriteBatch(scores, outcomes);
        },
        batches);
    return store;
}

PgStore::PgStore(std::string url) : _url(std::move(url)) {}

PgStore::~PgStore() {
    _batches.reset();
}

std::unique_ptr<PgConnection> PgStore::Take() {
    std::unique_lock lock(_mutex);
    _returned.wait(lock, [this] { return !_idle.empty(); });
    std::unique_ptr<PgConnection> c = std::move(_idle.back());
    _idle.pop_back();
    return c;
}

void PgStore::Give(std::unique_ptr<PgConnection> connection) {
    {
        std::lock_guard lock(_mutex);
        _idle.push_back(std::move(connection));
    }
    _returned.notify_one();
}

bool PgStore::Reconnect(PgConnection& c) {
    {
        std::lock_guard lock(_mutex);
        if (std::chrono::steady_clock::now() < _retryAt) {
            return false;
        }
    }
    std::string error;
    const bool connected = c.Connect(_url, error) && c.Prepare(Statements(), error);
    std::lock_guard lock(_mutex);
    if (connected) {
        _backoff = std::chrono::milliseconds(0);
    } else {
        _backoff = std::clamp(_backoff * 2, MIN_BACKOFF, MAX_BACKOFF);
        _retryAt = std::chrono::steady_clock::now() + _backoff;
    }
    return connected;
}

void PgStore::CountError() {
    std::lock_guard lock(_mutex);
    ++_errors;
}

bool PgStore::With(const std::function<bool(PgConnection&)>& work) {
    std::unique_ptr<PgConnection> c = Take();
    bool done = false;
    // A second attempt only after the link itself was lost: a restarted server leaves every
    // pooled connection dead. A write repeated this way is safe: a game's row is unique by its
    // digest, so the games of a batch whose first attempt did commit are skipped the second time,
    // and the service answers them from their rows.
    for (int attempt = 0; attempt < 2 && !done; ++attempt) {
        if (!c->Ready() && !Reconnect(*c)) {
            break;
        }
        done = work(*c);
        if (!done && c->Alive()) {
            break;
        }
    }
    Give(std::move(c));
    if (!done) {
        CountError();
    }
    return done;
}

std::unique_ptr<PgResult> PgStore::Exec(const char* name, const std::vector<PgParam>& params) {
    std::unique_ptr<PgResult> result;
    With([&](PgConnection& c) {
        result = c.Run(name, params);
        return result->Ok() || result->UniqueViolation();
    });
    return result && result->Ok() ? std::move(result) : nullptr;
}

uint64_t PgStore::Errors() const {
    std::lock_guard lock(_mutex);
    return _errors;
}

bool PgStore::Reachable() {
    return Exec("ping", {}) != nullptr;
}

std::optional<StoredScore> PgStore::FindScore(const char* name, const std::vector<PgParam>& params) {
    const std::unique_ptr<PgResult> r = Exec(name, params);
    if (!r || r->Rows() == 0) {
        return std::nullopt;
    }
    StoredScore s;
    s.id = r->Int(0, 0);
    s.shareId = r->Text(0, 1);
    s.createdAt = r->Int(0, 2);
    s.score = static_cast<int32_t>(r->Int(0, 3));
    s.maxNumber = static_cast<int32_t>(r->Int(0, 4));
    s.seed = static_cast<int32_t>(r->Int(0, 5));
    s.gameNumber = static_cast<int32_t>(r->Int(0, 6));
    s.moves = static_cast<int32_t>(r->Int(0, 7));
    s.digest = r->Bytes(0, 8);
    if (!r->IsNull(0, 9)) {
        s.checkScore = static_cast<int32_t>(r->Int(0, 9));
    }
    if (!r->IsNull(0, 10)) {
        s.checkMaxNumber = static_cast<int32_t>(r->Int(0, 10));
    }
    s.body = r->Bytes(0, 11);
    return s;
}

bool PgStore::AddScore(const StoredScore& s) {
    return _batches->Add(s) == BatchedScore::Stored;
}

bool PgStore::WriteBatch(std::span<const StoredScore* const> scores,
                         std::vector<BatchedScore>& outcomes) {
    // In digest order: two instances' batches holding the same games then wait on each other's
    // rows in one order, never in a circle.
    std::vector<size_t> order(scores.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const std::vector<uint8_t>& x = scores[a]->digest;
        const std::vector<uint8_t>& y = scores[b]->digest;
        // Spelled out: g++ 12 warns falsely about the bound of the vectors' own comparison.
        const int order = x.empty() || y.empty()
                              ? 0
                              : std::memcmp(x.data(), y.data(), std::min(x.size(), y.size()));
        return order != 0 ? order < 0 : x.size() < y.size();
    });
    std::vector<const StoredScore*> sorted;
    for (const size_t i : order) {
        sorted.push_back(scores[i]);
    }
    const std::vector<PgParam> params = PgScoreBatch::Params(sorted);
    // One statement, its own transaction: sent again after a lost link, it stores nothing twice.
    return With([&](PgConnection& c) {
        const std::unique_ptr<PgResult> r = c.Run("add_scores", params);
        if (!r->Ok()) {
            return false;
        }
        std::multiset<std::pair<std::string, std::vector<uint8_t>>> stored;
        for (int row = 0; row < r->Rows(); ++row) {
            stored.emplace(r->Text(row, 0), r->Bytes(row, 1));
        }
        // A game not stored had its digest or share id taken, maybe by an earlier game of the
        // same batch; of two games alike in both, the first is the one stored.
        for (size_t i = 0; i < scores.size(); ++i) {
            const auto found = stored.find({scores[i]->shareId, scores[i]->digest});
            outcomes[i] = found != stored.end() ? BatchedScore::Stored : BatchedScore::Taken;
            if (found != stored.end()) {
                stored.erase(found);
            }
        }
        return true;
    });
}

std::optional<StoredScore> PgStore::FindByDigest(std::span<const uint8_t> digest) {
    return FindScore("find_by_digest", {PgParam::Bytes(digest)});
}

std::optional<StoredScore> PgStore::FindByShareId(const std::string& shareId) {
    return FindScore("find_by_share_id", {PgParam::Text(shareId)});
}

std::optional<StoredScore> PgStore::FindById(int64_t id) {
    return FindScore("find_by_id", {PgParam::Int(id)});
}

std::optional<int64_t> PgStore::CountScores() {
    const std::unique_ptr<PgResult> r = Exec("count_scores", {});
    return r && r->Rows() == 1 ? std::optional<int64_t>(r->Int(0, 0)) : std::nullopt;
}

std::optional<std::vector<RankRow>> PgStore::ScoresAfter(int64_t afterId, size_t limit) {
    const std::unique_ptr<PgResult> last = Exec("last_score_id", {});
    if (!last || last->Rows() != 1) {
        return std::nullopt;
    }
    const int64_t lastId = last->Int(0, 0);
    if (lastId <= afterId) {
        return std::vector<RankRow>();
    }
    if (!Exec("wait_for_writers", {})) {
        return std::nullopt;
    }
    const std::unique_ptr<PgResult> r =
        Exec("scores_after", {PgParam::Int(afterId), PgParam::Int(lastId),
                              PgParam::Int(static_cast<int64_t>(limit))});
    if (!r) {
        return std::nullopt;
    }
    std::vector<RankRow> rows;
    rows.reserve(static_cast<size_t>(r->Rows()));
    for (int row = 0; row < r->Rows(); ++row) {
        rows.push_back({r->Int(row, 0), r->Int(row, 1), static_cast<int32_t>(r->Int(row, 2)),
                        static_cast<int32_t>(r->Int(row, 3)), static_cast<int32_t>(r->Int(row, 4))});
    }
    return rows;
}

SessionAdded PgStore::AddSession(const std::string& key, const std::string& day,
                                 int64_t createdAt, const std::string& address, int64_t since,
                                 int64_t maxPerAddress) {
    SessionAdded added = SessionAdded::Failed;
    With([&](PgConnection& c) {
        added = SessionAdded::Failed;
        if (!c.RunText("BEGIN")->Ok()) {
            return false;
        }
        const std::unique_ptr<PgResult> locked = c.Run("lock_address", {PgParam::Text(address)});
        const std::unique_ptr<PgResult> held =
            locked->Ok() ? c.Run("count_sessions_from", {PgParam::Text(address), PgParam::Int(since)})
                         : nullptr;
        if (!held || !held->Ok() || held->Rows() != 1) {
            c.RunText("ROLLBACK");
            return false;
        }
        if (held->Int(0, 0) >= maxPerAddress) {
            c.RunText("ROLLBACK");
            added = SessionAdded::TooMany;
            return true;
        }
        const std::unique_ptr<PgResult> stored =
            c.Run("add_session", {PgParam::Text(key), PgParam::Text(day), PgParam::Int(createdAt),
                                  PgParam::Text(address)});
        if (!stored->Ok()) {
            c.RunText("ROLLBACK");
            added = stored->UniqueViolation() ? SessionAdded::KeyTaken : SessionAdded::Failed;
            return added == SessionAdded::KeyTaken;
        }
        if (!c.RunText("COMMIT")->Ok()) {
            return false;
        }
        added = SessionAdded::Stored;
        return true;
    });
    return added;
}

RequestAdded PgStore::AddStatsRequest(const std::string& action, const std::string& sessionKey,
                                      const std::string& query, int64_t createdAt,
                                      int64_t notBefore, int64_t maxRequests) {
    using P = PgParam;
    const std::unique_ptr<PgResult> stored =
        Exec("add_stats_request", {P::Text(action), P::Text(sessionKey), P::Text(query),
                                   P::Int(createdAt), P::Int(notBefore), P::Int(maxRequests)});
    if (!stored) {
        return RequestAdded::Failed;
    }
    if (stored->Affected() == 1) {
        return RequestAdded::Stored;
    }
    // Nothing stored: the session tells why.
    const std::unique_ptr<PgResult> session = Exec("find_session", {P::Text(sessionKey)});
    if (!session) {
        return RequestAdded::Failed;
    }
    if (session->Rows() == 0) {
        return RequestAdded::UnknownSession;
    }
    return session->Int(0, 0) < notBefore ? RequestAdded::Expired : RequestAdded::TooMany;
}

std::optional<int64_t> PgStore::CountStatsRequests(const std::string& action) {
    const std::unique_ptr<PgResult> r = Exec("count_stats_requests", {PgParam::Text(action)});
    return r && r->Rows() == 1 ? std::optional<int64_t>(r->Int(0, 0)) : std::nullopt;
}

std::optional<int64_t> PgStore::DeleteStatsBefore(int64_t before) {
    int64_t deleted = 0;
    for (const char* name : {"delete_requests", "delete_sessions"}) {
        // In batches, each its own transaction: storing goes on between them.
        for (;;) {
            const std::unique_ptr<PgResult> r =
                Exec(name, {PgParam::Int(before), PgParam::Int(DELETE_BATCH)});
            if (!r) {
                return std::nullopt;
            }
            if (std::string(name) == "delete_requests") {
                deleted += r->Affected();
            }
            if (r->Affected() < DELETE_BATCH) {
                break;
            }
        }
    }
    return deleted;
}

}  // namespace kolbrisk::services
