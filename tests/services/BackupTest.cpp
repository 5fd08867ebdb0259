// scripts/backup while the services take games, and scripts/restore into a fresh instance: every
// game answered 200 before the backup began opens there, and the restored store takes new games.
// For both stores, through the scripts an operator runs.
#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <mutex>
#include <thread>

#include "ServicesFixture.h"
#include "support/PostgresServer.h"

namespace kolbrisk::services {
namespace {

using Clock = std::chrono::steady_clock;

std::string Body(const test::PlayedGame& game, uint32_t key) {
    const std::vector<uint8_t> bytes = test::SubmissionBody(game, test::KeyFor(key));
    return std::string(bytes.begin(), bytes.end());
}

std::string Quote(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// A script of ours with its arguments; its exit status, its output into `log`.
int Script(const std::string& name, const std::string& args, const std::filesystem::path& log) {
    const std::string command = "bash " + Quote(std::string(KOLBRISK_SOURCE_DIR) + "/scripts/" + name) +
                                " " + args + " >> " + Quote(log.string()) + " 2>&1";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Accepted {
    std::string shareId;
    Clock::time_point at;
};

// Players sending the games one after the other from several threads, each game until it is
// answered 200, as the game's sender retries a 503.
class Players {
public:
    Players(const std::string& url, const std::vector<test::PlayedGame>& games, int threads)
        : _accepted(games.size()) {
        for (int t = 0; t < threads; ++t) {
            _threads.emplace_back([this, url, &games] {
                httplib::Client client(url);
                client.set_read_timeout(30, 0);
                for (size_t i; !_stop && (i = _next++) < games.size();) {
                    const std::string body = Body(games[i], static_cast<uint32_t>(i));
                    for (int attempt = 0; attempt < 200 && !_stop; ++attempt) {
                        const auto answer = client.Put("/addscore/2/1", body, "application/octet-stream");
                        if (answer && answer->status == 200) {
                            const auto rank = nlohmann::json::parse(answer->body, nullptr, false);
                            std::lock_guard lock(_mutex);
                            _accepted[i] = {rank.is_discarded() ? "" : rank.value("shareId", ""),
                                            Clock::now()};
                            break;
                        }
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                }
            });
        }
    }
    ~Players() { Join(); }

    void Join() {
        for (std::thread& t : _threads) {
            if (t.joinable()) {
                t.join();
            }
        }
    }
    void Stop() { _stop = true; }
    // Games answered 200 at or before `by` (every one so far when none).
    size_t CountBy(Clock::time_point by) {
        std::lock_guard lock(_mutex);
        size_t n = 0;
        for (const Accepted& a : _accepted) {
            n += !a.shareId.empty() && a.at <= by;
        }
        return n;
    }
    std::vector<Accepted> Snapshot() {
        std::lock_guard lock(_mutex);
        return _accepted;
    }

private:
    std::atomic<size_t> _next{0};
    std::atomic<bool> _stop{false};
    std::mutex _mutex;
    std::vector<Accepted> _accepted;
    std::vector<std::thread> _threads;
};

struct StoreCase {
    const char* name;
    bool postgres;
};

void PrintTo(const StoreCase& c, std::ostream* out) {
    *out << c.name;
}

class BackupTest : public ::testing::TestWithParam<StoreCase> {};

TEST_P(BackupTest, CopyOfALiveStoreRestoresEveryGameAnsweredBeforeIt) {
    const bool postgres = GetParam().postgres;
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(161, 10, 3);
    // The last game is kept back for the restored instance.
    const std::vector<test::PlayedGame> sent(games.begin(), games.end() - 1);
    test::TempFolder work;
    std::unique_ptr<test::PostgresServer> source, fresh;
    std::vector<std::string> sourceArgs, freshArgs;
    std::string from, into;
    const std::filesystem::path copy = work.Path() / "copy";
    const std::filesystem::path freshData = work.Path() / "restored";
    if (postgres) {
        source = std::make_unique<test::PostgresServer>();
        fresh = std::make_unique<test::PostgresServer>();
        sourceArgs = {"--database", source->Url()};
        freshArgs = {"--database", fresh->Url()};
        from = "--database " + Quote(source->Url());
        into = "--database " + Quote(fresh->Url());
    } else {
        from = "--data-dir " + Quote((work.Path() / "live").string());
        into = "--data-dir " + Quote(freshData.string());
    }
    test::ServicesProgram live((work.Path() / "live").string(), sourceArgs);
    ASSERT_FALSE(live.BaseUrl().empty());

    Players players(live.BaseUrl(), sent, 6);
    const Clock::time_point until = Clock::now() + std::chrono::seconds(120);
    while (players.CountBy(Clock::now()) < sent.size() / 4 && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const Clock::time_point began = Clock::now();
    const std::filesystem::path log = work.Path() / "scripts.log";
    ASSERT_EQ(Script("backup", from + " --out " + Quote(copy.string()), log), 0) << work.Contents("scripts.log");
    const Clock::time_point ended = Clock::now();
    players.Join();
    const std::vector<Accepted> accepted = players.Snapshot();
    const size_t before = players.CountBy(began);
    const size_t during = players.CountBy(ended) - before;
    std::cout << before << " games answered before the backup, " << during << " while it ran ("
              << std::chrono::duration<double>(ended - began).count() << " s), "
              << players.CountBy(Clock::now()) << " in all\n";
    ASSERT_GT(before, 0u);
    // The services went on answering while the copy was made: a backup that locked the writers
    // out would hold every answer until it ended.
    EXPECT_GT(during, 0u);

    ASSERT_EQ(Script("restore", Quote(copy.string()) + " " + into, log), 0) << work.Contents("scripts.log");
    test::ServicesProgram restored(freshData.string(), freshArgs);
    ASSERT_FALSE(restored.BaseUrl().empty());
    httplib::Client client(restored.BaseUrl());
    client.set_read_timeout(30, 0);
    for (size_t i = 0; i < accepted.size(); ++i) {
        if (accepted[i].shareId.empty() || accepted[i].at > began) {
            continue;
        }
        const auto game = client.Get("/s/" + accepted[i].shareId + "/game");
        ASSERT_TRUE(game && game->status == 200) << "game " << i << " answered before the backup is missing";
        const auto json = nlohmann::json::parse(game->body);
        EXPECT_EQ(json["seed"].get<int32_t>(), sent[i].seed);
        EXPECT_EQ(json["moves"].size(), sent[i].moves.size());
    }
    // A game in the copy sent again is the stored one, and a new game takes an id past the
    // restored rows rather than colliding with one.
    size_t first = 0;
    while (accepted[first].shareId.empty() || accepted[first].at > began) {
        ++first;
    }
    const auto again = client.Put("/addscore/2/1", Body(sent[first], 7777), "application/octet-stream");
    ASSERT_TRUE(again && again->status == 200);
    EXPECT_EQ(nlohmann::json::parse(again->body).value("shareId", ""), accepted[first].shareId);
    const auto fresher = client.Put("/addscore/2/1", Body(games.back(), 1), "application/octet-stream");
    ASSERT_TRUE(fresher && fresher->status == 200) << (fresher ? fresher->body : "no answer");
    const std::string newId = nlohmann::json::parse(fresher->body).value("shareId", "");
    const auto page = client.Get("/s/" + newId + "/game");
    ASSERT_TRUE(page && page->status == 200);
    EXPECT_EQ(nlohmann::json::parse(page->body)["seed"].get<int32_t>(), games.back().seed);
}

INSTANTIATE_TEST_SUITE_P(Stores, BackupTest,
                         ::testing::Values(StoreCase{"SQLite", false}, StoreCase{"PostgreSQL", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scripts overwrite nothing: not a backup already made, not a store in the folder restored
// into, not a database that holds tables; and a copy of one kind does not go into the other.
TEST(BackupScriptsTest, RefuseToOverwriteOrMixStores) {
    test::TempFolder work;
    test::PostgresServer database;
    const std::string dir = (work.Path() / "live").string();
    {
        test::ServicesProgram live(dir, {});
        ASSERT_FALSE(live.BaseUrl().empty());
        test::ServicesProgram onPg((work.Path() / "pg").string(), {"--database", database.Url()});
        ASSERT_FALSE(onPg.BaseUrl().empty());
    }
    const std::filesystem::path log = work.Path() / "scripts.log";
    const std::string sqliteCopy = (work.Path() / "sqlite.copy").string();
    const std::string pgCopy = (work.Path() / "pg.copy").string();
    ASSERT_EQ(Script("backup", "--data-dir " + Quote(dir) + " --out " + Quote(sqliteCopy), log), 0);
    ASSERT_EQ(Script("backup", "--database " + Quote(database.Url()) + " --out " + Quote(pgCopy), log), 0);
    const std::string made = work.Contents("sqlite.copy");

    struct Refusal {
        const char* script;
        std::string args;
    };
    const Refusal refusals[] = {
        {"backup", "--data-dir " + Quote(dir) + " --out " + Quote(sqliteCopy)},
        {"backup", "--data-dir " + Quote((work.Path() / "none").string()) + " --out " +
                       Quote((work.Path() / "x").string())},
        {"restore", Quote(sqliteCopy) + " --data-dir " + Quote(dir)},
        {"restore", Quote(pgCopy) + " --database " + Quote(database.Url())},
        {"restore", Quote(sqliteCopy) + " --database " + Quote(database.NewDatabase("empty"))},
        {"restore", Quote(pgCopy) + " --data-dir " + Quote((work.Path() / "other").string())},
    };
    for (const Refusal& r : refusals) {
        EXPECT_NE(Script(r.script, r.args, log), 0) << r.script << " " << r.args;
    }
    EXPECT_EQ(work.Contents("sqlite.copy"), made);
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "x"));
    EXPECT_FALSE(std::filesystem::exists(work.Path() / "other" / "kolbrisk-services.sqlite"));
    EXPECT_EQ(database.Sql("empty", "SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'"),
              std::optional<std::string>("0\n"));
}

}  // namespace
}  // namespace kolbrisk::services
