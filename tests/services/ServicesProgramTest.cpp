// The kolbrisk-services program from outside: curl against every endpoint, the game's statistics
// and consent clients against it, what it keeps across a restart, its command line, and a shared
// score's page opened in a headless browser.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ServicesFixture.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/NumberFormat.h"
#include "scenes/HeadlessGame.h"
#include "services/store/SqliteStore.h"
#include "shell/Gdpr.h"
#include "stats/StatsSender.h"
#include "support/NetworkFrames.h"
#include "support/TempFolder.h"

namespace kolbrisk::services {
namespace {

// Status 0 means no HTTP answer: either the output held no newline, or curl wrote 000 for the
// code.
struct CurlAnswer {
    int status = 0;
    std::string body;
};

// One request with the curl program; `extra` are further curl arguments.
CurlAnswer Curl(const std::string& url, const std::string& extra = "") {
    // The -w format puts a newline and the status code after the body. The URL is in single quotes
    // so the shell leaves the & of a query alone, while extra is left unquoted so it can hold
    // several arguments.
    const std::string out =
        test::RunCommand("curl -s --max-time 10 -w '\\n%{http_code}' " + extra + " '" + url + "'");
    // The last newline is the one -w added, as the body may have its own. "bad checksum\n\n400"
    // splits into the body "bad checksum\n" and the status 400.
    const size_t split = out.rfind('\n');
    if (split == std::string::npos) {
        return {};
    }
    return {std::atoi(out.c_str() + split + 1), out.substr(0, split)};
}

// Puts a binary body in a file for curl's @ syntax, since a command line can't carry zero bytes.
// Returns the path.
std::string WriteFile(const test::TempFolder& folder, const std::string& name,
                      const std::vector<uint8_t>& bytes) {
    folder.Put(name, std::string(bytes.begin(), bytes.end()));
    return (folder.Path() / name).string();
}

TEST(ServicesProgramTest, CurlReachesEveryEndpoint) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const std::vector<uint8_t> body = test::SubmissionBody(game, test::KeyFor(21));
    std::vector<uint8_t> tampered = body;
    tampered[20] ^= 1;  // the highest number, without fixing the checksum
    test::ProgramServices services;
    ASSERT_FALSE(services.BaseUrl().empty());
    const std::string base = services.BaseUrl();
    const std::string good = WriteFile(services.folder, "good.bin", body);
    const std::string bad = WriteFile(services.folder, "bad.bin", tampered);

    const CurlAnswer refused = Curl(base + "/addscore/2/1", "-X PUT --data-binary @" + bad);
    EXPECT_EQ(refused.status, 400);
    EXPECT_EQ(refused.body, "bad checksum\n");
    const CurlAnswer accepted = Curl(base + "/addscore/2/1", "-X PUT --data-binary @" + good);
    ASSERT_EQ(accepted.status, 200);
    const auto rank = protocol::GlobalRankSerializer::Deserialize(accepted.body);
    ASSERT_TRUE(rank);

    const CurlAnswer link = Curl(base + "/share", "-X PUT --data-binary " + rank->ShareId);
    EXPECT_EQ(link.status, 200);
    EXPECT_EQ(link.body, R"({"url":"s/)" + rank->ShareId + R"("})");
    EXPECT_EQ(Curl(base + "/share", "-X PUT --data-binary nosuchid").status, 404);
    const CurlAnswer page = Curl(base + "/s/" + rank->ShareId);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find(protocol::NumberFormat::formatNumber(
                  protocol::ScoreSubmission::ReadBody(body)->score)),
              std::string::npos);
    EXPECT_EQ(Curl(base + "/s/nosuchid").status, 404);
    EXPECT_EQ(Curl(base + "/s/%3Cscript%3E").status, 404);
    const CurlAnswer policy = Curl(base + "/mobile_privacy_policy/kolbrisk");
    EXPECT_EQ(policy.status, 200);
    EXPECT_NE(policy.body.find("Privacy policy"), std::string::npos);

    const CurlAnswer init = Curl(base + "/init");
    ASSERT_EQ(init.status, 200);
    ASSERT_EQ(init.body.size(), 14u);
    const std::string key = init.body.substr(0, 6);
    EXPECT_EQ(init.body.substr(6), StatsService::DayStamp(std::time(nullptr)));
    for (const std::string action : {"start", "event", "playing"}) {
        SCOPED_TRACE(action);
        const CurlAnswer ok =
            Curl(base + "/" + action + "?sk=" + key + "&n=game_over&p1=score&pv1=5");
        EXPECT_EQ(ok.status, 200);
        EXPECT_EQ(ok.body, "ok");
        EXPECT_EQ(Curl(base + "/" + action + "?sk=zzzzzz").status, 400);
    }
    const CurlAnswer location = Curl(base + "/isg");
    EXPECT_EQ(location.status, 200);
    EXPECT_EQ(location.body, "N");
    EXPECT_EQ(Curl(base + "/addscore/2/1").status, 404);  // GET is not a submission
}

TEST(ServicesProgramTest, AcceptedGamesOutliveARestart) {
    const std::vector<uint8_t> body =
        test::SubmissionBody(test::SelfPlayedGames().front(), test::KeyFor(22));
    test::TempFolder data;
    const std::string file = WriteFile(data, "game.bin", body);
    std::string shareId;
    {
        test::ServicesProgram first(data.Path().string());
        const CurlAnswer answer =
            Curl(first.BaseUrl() + "/addscore/2/1", "-X PUT --data-binary @" + file);
        ASSERT_EQ(answer.status, 200);
        shareId = protocol::GlobalRankSerializer::Deserialize(answer.body)->ShareId;
        EXPECT_EQ(first.Stop(), 0);
    }
    test::ServicesProgram second(data.Path().string());
    EXPECT_EQ(Curl(second.BaseUrl() + "/s/" + shareId).status, 200);
    // The client's retry after a lost answer: the same share id, no second row.
    const CurlAnswer retry =
        Curl(second.BaseUrl() + "/addscore/2/1", "-X PUT --data-binary @" + file);
    EXPECT_EQ(protocol::GlobalRankSerializer::Deserialize(retry.body)->ShareId, shareId);
    second.Stop();
    std::string error;
    EXPECT_EQ(SqliteStore::Open(data.Path() / "kolbrisk-services.sqlite", error)->CountScores(), 1);
}

TEST(ServicesProgramTest, CommandLineIsCheckedAndTheLocationAnswerIsASetting) {
    const std::string program = KOLBRISK_SERVICES_PROGRAM;
    // Each line breaks one rule: no data folder, no port, a port above 65535, a lower-case answer,
    // an unknown flag, a flag without its value, zero threads, a thread count in words, and zero
    // days of retention.
    for (const std::string& args : {std::string("--port 0"), std::string("--data-dir /tmp"),
                                    std::string("--port 70000 --data-dir /tmp"),
                                    std::string("--port 0 --data-dir /tmp --location-answer y"),
                                    std::string("--port 0 --data-dir /tmp --bogus"),
                                    std::string("--port 0 --data-dir /tmp --web-dir"),
                                    std::string("--port 0 --data-dir /tmp --threads 0"),
                                    std::string("--port 0 --data-dir /tmp --threads two"),
                                    std::string("--port 0 --data-dir /tmp --stats-retention-days 0")}) {
        SCOPED_TRACE(args);
        // std::system waits for the program to end, so a line accepted by mistake would leave it
        // serving and hold the test here.
        EXPECT_NE(std::system((program + " " + args + " >/dev/null 2>&1").c_str()), 0);
    }
    test::TempFolder data;
    for (const std::string answer : {"Y", "N", "U"}) {
        // Destroyed at the end of each round, which stops the program before the next one opens
        // the same folder. These runs also create the database that is altered below.
        test::ServicesProgram services(data.Path().string(),
                                       {"--location-answer", answer, "--threads", "2"});
        EXPECT_EQ(Curl(services.BaseUrl() + "/isg").body, answer);
    }
    // A database a newer program has upgraded is left alone, and the program says why.
    const std::string file = (data.Path() / "kolbrisk-services.sqlite").string();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // Relies on the table made by the runs above; in a file without it the statement would fail
    // and so would the check.
    EXPECT_EQ(sqlite3_exec(db, "UPDATE schema_version SET version = 999", nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // RunCommand captures standard output only and drops the exit status, so the message is
    // redirected and the status echoed after it.
    const std::string said = test::RunCommand(program + " --port 0 --data-dir " +
                                              data.Path().string() + " 2>&1; echo exit=$?");
    EXPECT_NE(said.find("schema version 999, newer than"), std::string::npos) << said;
    EXPECT_NE(said.find("exit=1"), std::string::npos) << said;
}

TEST(ServicesProgramTest, GameStatisticsAndConsentClientsAreAnswered) {
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    test::ProgramServices services;
    {
        scenes::GameServices online;
        online.addresses.stats = services.BaseUrl();
        scenes::HeadlessGame played({}, {}, false, online);
        played.NewGame(game.seed);
        for (const core::TurnData& move : game.moves) {
            ASSERT_FALSE(played.Play(move.Tile1Idx, move.Tile2Idx));
        }
        ASSERT_TRUE(played.FlushOnline());
        const stats::StatsSender* sender = stats::StatsSender::Find();
        ASSERT_TRUE(sender);
        EXPECT_TRUE(sender->IsIdle());
    }
    std::string error;
    auto store = SqliteStore::Open(services.folder.Path() / "kolbrisk-services.sqlite", error);
    EXPECT_EQ(store->CountStatsRequests("start"), 1);
    EXPECT_GE(store->CountStatsRequests("event").value_or(0), 1);  // "game_over" at least

    engine::Http http;
    engine::Harness h;
    h.world.http = &http;
    auto& gdpr = h.world.CreateScene("Root").CreateRoot("Gdpr").AddComponent<shell::Gdpr>(
        services.BaseUrl());
    ASSERT_TRUE(test::StepWithNetworkUntil(h, http, [&] {
        return gdpr.GdprLocation != shell::GdprLocation::FETCHING && http.Pending() == 0;
    }));
    EXPECT_EQ(gdpr.GdprLocation, shell::GdprLocation::NO);
}

// Debian's chromium, headless, with nothing of its own that reaches the network.
std::string BrowserText(const std::string& url, const test::TempFolder& profile) {
    std::string command =
        "chromium --headless --disable-gpu --disable-quic --no-first-run "
        "--disable-background-networking --disable-component-update --disable-sync "
        "--user-data-dir=" +
        (profile.Path() / "profile").string();
    // Chromium refuses to start as root with its sandbox on, which is how tests often run in a
    // container.
    if (geteuid() == 0) {
        command += " --no-sandbox";
    }
    // The DOM is printed after the page has loaded, so it includes what scripts put there.
    // Standard error is dropped to keep the browser's own messages out of the way.
    return test::RunCommand(command + " --dump-dom '" + url + "' 2>/dev/null");
}

TEST(ServicesProgramTest, SharedScorePageOpensInABrowser) {
    ASSERT_EQ(std::system("command -v chromium >/dev/null"), 0) << "chromium is not installed";
    const test::PlayedGame& game = test::SelfPlayedGames().front();
    const std::vector<uint8_t> body = test::SubmissionBody(game, test::KeyFor(23));
    const auto submission = protocol::ScoreSubmission::ReadBody(body);
    test::ProgramServices services;
    const std::string file = WriteFile(services.folder, "game.bin", body);
    const CurlAnswer answer =
        Curl(services.BaseUrl() + "/addscore/2/1", "-X PUT --data-binary @" + file);
    ASSERT_EQ(answer.status, 200);
    const std::string shareId = protocol::GlobalRankSerializer::Deserialize(answer.body)->ShareId;

    const std::string dom = BrowserText(services.BaseUrl() + "/s/" + shareId, services.folder);
    EXPECT_NE(dom.find("<div class=\"score\" id=\"score\">" +
                       protocol::NumberFormat::formatNumber(submission->score) + "</div>"),
              std::string::npos)
        << dom;
    EXPECT_NE(dom.find("Highest number"), std::string::npos);
    EXPECT_NE(dom.find("higher than 0 % of 1 score"), std::string::npos);
}

}  // namespace
}  // namespace kolbrisk::services
