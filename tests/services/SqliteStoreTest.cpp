// The embedded store's schema: a database from before schema versions (with many copies of one
// game) upgraded in place, and a newer one refused untouched.
#include "services/store/SqliteStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ServicesFixture.h"
#include "protocol/ScoreSubmission.h"
#include "services/store/SchemaMigrations.h"
#include "services/check/ScoreDigest.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

// A database file as the services left it before the schema had versions.
constexpr const char* UNVERSIONED_SCHEMA = R"(
CREATE TABLE scores (id INTEGER PRIMARY KEY, share_id TEXT NOT NULL UNIQUE,
    created_at INTEGER NOT NULL, score INTEGER NOT NULL, max_number INTEGER NOT NULL,
    seed INTEGER NOT NULL, game_number INTEGER NOT NULL, moves INTEGER NOT NULL,
    identity BLOB NOT NULL UNIQUE, body BLOB NOT NULL);
CREATE INDEX scores_by_time_score ON scores (created_at, score);
CREATE INDEX scores_by_time_number ON scores (created_at, max_number);
CREATE TABLE stats_sessions (session_key TEXT PRIMARY KEY, day TEXT NOT NULL,
    created_at INTEGER NOT NULL);
CREATE TABLE stats_requests (id INTEGER PRIMARY KEY, action TEXT NOT NULL,
    session_key TEXT NOT NULL, query TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE INDEX stats_requests_by_action ON stats_requests (action, created_at);
)";

struct RawDatabase {
    sqlite3* db = nullptr;
    explicit RawDatabase(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    }
    ~RawDatabase() { sqlite3_close(db); }
    void Exec(const std::string& sql) {
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
    }
    // Inserts a stored game the old way: its identity was key, seed and moves.
    void InsertOld(const std::string& shareId, int64_t at, const std::vector<uint8_t>& body) {
        sqlite3_stmt* st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "INSERT INTO scores (share_id, created_at, score, max_number, "
                                     "seed, game_number, moves, identity, body) VALUES "
                                     "(?, ?, ?, ?, ?, 1, ?, ?, ?)",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        const auto s = *protocol::ScoreSubmission::ReadBody(body);
        sqlite3_bind_text(st, 1, shareId.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, at);
        sqlite3_bind_int(st, 3, s.score);
        sqlite3_bind_int(st, 4, s.maxNumber);
        sqlite3_bind_int(st, 5, s.seed);
        sqlite3_bind_int(st, 6, static_cast<int>(s.turns.size()));
        std::vector<uint8_t> identity(s.random1.begin(), s.random1.end());
        identity.insert(identity.end(), body.begin() + 25, body.end() - 4);
        sqlite3_bind_blob(st, 7, identity.data(), static_cast<int>(identity.size()),
                          SQLITE_TRANSIENT);
        sqlite3_bind_blob(st, 8, body.data(), static_cast<int>(body.size()), SQLITE_TRANSIENT);
        EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    int64_t Int(const std::string& sql) {
        sqlite3_stmt* st = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        int64_t value = -1;
        if (sqlite3_step(st) == SQLITE_ROW) {
            value = sqlite3_column_int64(st, 0);
        }
        sqlite3_finalize(st);
        return value;
    }
};

TEST(SqliteStoreTest, AnUnversionedDatabaseKeepsTheFirstCopyOfEachGameAndEveryShareLink) {
    const auto& games = test::SelfPlayedGames(2);
    test::TempFolder folder;
    const auto file = folder.Path() / "old.sqlite";
    {
        // The inner block closes this connection before the store opens the same file.
        RawDatabase old(file);
        old.Exec(UNVERSIONED_SCHEMA);
        // Game 0 three times under three keys, game 1 once; statistics with one session.
        old.InsertOld("first", 100, test::SubmissionBody(games[0], test::KeyFor(1)));
        old.InsertOld("second", 200, test::SubmissionBody(games[0], test::KeyFor(2)));
        old.InsertOld("other", 250, test::SubmissionBody(games[1], test::KeyFor(3)));
        old.InsertOld("third", 300, test::SubmissionBody(games[0], test::KeyFor(4)));
        old.Exec("INSERT INTO stats_sessions VALUES ('abc123', '20261225', 10);"
                 "INSERT INTO stats_requests (action, session_key, query, created_at) VALUES "
                 "('start', 'abc123', 'sk=abc123', 11), ('playing', 'abc123', 'sk=abc123', 12)");
    }
    std::string error;
    auto store = SqliteStore::Open(file, error);
    ASSERT_TRUE(store) << error;
    // Four rows went in for two distinct games, so two remain.
    EXPECT_EQ(store->CountScores(), 2);
    // Made from seed and moves without the key, which is why the three copies of game 0 share one
    // digest.
    const auto digest = ScoreDigest(games[0].seed, games[0].moves);
    const auto kept = store->FindByDigest(digest);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->shareId, "first");
    EXPECT_EQ(kept->createdAt, 100);
    EXPECT_FALSE(kept->checkScore);  // only a replay knows them for an old row
    // The links of the dropped copies still resolve, but to the kept row: asking for "third"
    // returns a score whose shareId is "first".
    for (const char* link : {"first", "second", "third"}) {
        const auto found = store->FindByShareId(link);
        ASSERT_TRUE(found) << link;
        EXPECT_EQ(found->shareId, "first");
    }
    EXPECT_EQ(store->FindByShareId("other")->shareId, "other");
    EXPECT_FALSE(store->FindByShareId("nothing"));
    // The old session's requests were counted into it.
    EXPECT_EQ(store->AddStatsRequest("event", "abc123", "sk=abc123", 20, 0, 2),
              RequestAdded::TooMany);
    // Only the old 'start' row counts; the refused request above was an 'event'.
    EXPECT_EQ(store->CountStatsRequests("start"), 1);
    // Closes the store before the file is read through a raw connection.
    store.reset();
    EXPECT_EQ(RawDatabase(file).Int("SELECT version FROM schema_version"),
              SchemaMigrations::Latest());

    // Opening it again changes nothing.
    store = SqliteStore::Open(file, error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->CountScores(), 2);
}

TEST(SqliteStoreTest, ADatabaseNewerThanTheProgramIsRefusedUntouched) {
    test::TempFolder folder;
    const auto file = folder.Path() / "new.sqlite";
    std::string error;
    // The store is a temporary, closed again before the raw connection changes the version.
    ASSERT_TRUE(SqliteStore::Open(file, error)) << error;
    // Taken relative to Latest(), so the case still holds when a migration is added.
    const int newer = SchemaMigrations::Latest() + 1;
    RawDatabase(file).Exec("UPDATE schema_version SET version = " + std::to_string(newer));
    EXPECT_FALSE(SqliteStore::Open(file, error));
    EXPECT_NE(error.find("schema version " + std::to_string(newer)), std::string::npos) << error;
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    // The refused opening must not have written its own version back over the newer one.
    EXPECT_EQ(RawDatabase(file).Int("SELECT version FROM schema_version"), newer);
}

}  // namespace
}  // namespace kolbrisk::services
