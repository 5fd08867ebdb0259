// The score service under load and under garbage, on loopback: concurrent clients submitting
// real self-played games lose nothing and store each game once, and random or malformed bodies of any length never crash
// the server or leave a row behind.
#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <random>
#include <set>
#include <thread>

#include "ServicesFixture.h"
#include "protocol/GlobalRankSerializer.h"
#include "protocol/ScoresClientUtils.h"

namespace kolbrisk::services {
namespace {

// Sanitizers slow a replay about tenfold; the smaller run keeps the same shape.
#if defined(__SANITIZE_ADDRESS__)
constexpr int SUBMISSIONS = 200;
constexpr int BAD_BODIES = 600;
#else
constexpr int SUBMISSIONS = 2000;
constexpr int BAD_BODIES = 3000;
#endif
constexpr int CLIENTS = 20;
constexpr int RESENDERS = 16;
#if defined(__SANITIZE_ADDRESS__)
constexpr int RESENDS = 400;
#else
constexpr int RESENDS = 4000;
#endif

std::string Body(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

TEST(ServicesLoadTest, ConcurrentClientsLoseNoSubmissionAndStoreEachGameOnce) {
    // A few real games, each sent under many keys at once by clients of their own addresses:
    // every submission is answered, and each game is one row with one share id.
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(8, 10, 2);
    std::vector<std::string> bodies;
    size_t moves = 0;
    for (int i = 0; i < SUBMISSIONS; ++i) {
        const test::PlayedGame& game = games[static_cast<size_t>(i) % games.size()];
        bodies.push_back(Body(test::SubmissionBody(game, test::KeyFor(static_cast<uint32_t>(i)))));
        moves += game.moves.size();
    }
    test::Services services;
    std::atomic<int> next{0}, errors{0};
    std::vector<std::string> shareIds(SUBMISSIONS);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < CLIENTS; ++c) {
        clients.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", services.server->Port());
            client.set_read_timeout(60, 0);
            const httplib::Headers from = {{"X-Real-IP", "10.0.0." + std::to_string(c + 1)}};
            for (int i; (i = next++) < SUBMISSIONS;) {
                const auto answer = client.Put("/addscore/2/1", from, bodies[static_cast<size_t>(i)],
                                               "application/octet-stream");
                const auto rank = answer && answer->status == 200
                                      ? protocol::GlobalRankSerializer::Deserialize(answer->body)
                                      : std::nullopt;
                if (!rank) {
                    ++errors;
                    std::cerr << "submission " << i << ": "
                              << (answer ? std::to_string(answer->status) + " " + answer->body
                                         : "no answer: " + httplib::to_string(answer.error()))
                              << "\n";
                    continue;
                }
                shareIds[static_cast<size_t>(i)] = rank->ShareId;
            }
        });
    }
    for (std::thread& client : clients) {
        client.join();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(errors, 0);
    EXPECT_EQ(services.Scores(), static_cast<int64_t>(games.size()));
    std::set<std::string> distinct(shareIds.begin(), shareIds.end());
    EXPECT_EQ(distinct.size(), games.size());
    for (size_t i = games.size(); i < shareIds.size(); ++i) {
        ASSERT_EQ(shareIds[i], shareIds[i % games.size()]) << "submission " << i;
    }
    std::cout << SUBMISSIONS << " submissions from " << CLIENTS << " clients in " << seconds
              << " s: " << SUBMISSIONS / seconds << " per second, " << 1000 * seconds / SUBMISSIONS
              << " ms each, " << static_cast<double>(moves) / SUBMISSIONS << " moves on average\n";
}

TEST(ServicesLoadTest, ClientsResendingOneGameStoreNothingAndAnHonestClientIsServed) {
    // One game resent under fresh keys by many clients at once, and the same game less its last
    // move (which stores nothing), while an honest client sends new games one after another.
    const std::vector<test::PlayedGame>& games = test::SelfPlayedGames(9, 10, 2);
    const test::PlayedGame& resent = games.back();
    std::vector<std::string> bodies, cut;
    for (int i = 0; i < RESENDS; ++i) {
        const auto body = test::SubmissionBody(resent, test::KeyFor(static_cast<uint32_t>(i)));
        bodies.push_back(Body(body));
        auto unfinished = *protocol::ScoreSubmission::ReadBody(body);
        unfinished.turns.pop_back();
        cut.push_back(Body(unfinished.BuildBody()));
    }
    test::Services services;
    std::atomic<int> next{0}, wrong{0};
    std::vector<std::thread> resenders;
    for (int c = 0; c < RESENDERS; ++c) {
        resenders.emplace_back([&, c] {
            httplib::Client client("127.0.0.1", services.server->Port());
            client.set_read_timeout(60, 0);
            const httplib::Headers from = {{"X-Real-IP", "10.1.0." + std::to_string(c + 1)}};
            for (int i; (i = next++) < RESENDS;) {
                const bool whole = i % 2 == 0;
                const auto answer =
                    client.Put("/addscore/2/1", from, (whole ? bodies : cut)[static_cast<size_t>(i)],
                               "application/octet-stream");
                // One request at a time from each address stays inside every share: the whole game
                // is answered as the stored one, the cut one refused.
                if (!answer || answer->status != (whole ? 200 : 400)) {
                    ++wrong;
                    std::cerr << "resend " << i << ": "
                              << (answer ? std::to_string(answer->status) + " " + answer->body
                                         : "no answer: " + httplib::to_string(answer.error()))
                              << "\n";
                }
            }
        });
    }
    std::vector<double> honestMs;
    int honestAccepted = 0;
    {
        httplib::Client honest("127.0.0.1", services.server->Port());
        honest.set_read_timeout(60, 0);
        const httplib::Headers from = {{"X-Real-IP", "10.2.0.1"}};
        for (size_t g = 0; g + 1 < games.size(); ++g) {
            const auto start = std::chrono::steady_clock::now();
            const auto answer = honest.Put("/addscore/2/1", from,
                                           Body(test::SubmissionBody(games[g], test::KeyFor(9000))),
                                           "application/octet-stream");
            honestMs.push_back(std::chrono::duration<double, std::milli>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
            honestAccepted += answer && answer->status == 200;
        }
    }
    for (std::thread& t : resenders) {
        t.join();
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(honestAccepted, static_cast<int>(games.size()) - 1);
    EXPECT_EQ(services.Scores(), static_cast<int64_t>(games.size()));
    std::sort(honestMs.begin(), honestMs.end());
    std::cout << RESENDS << " resends from " << RESENDERS << " clients; honest answers in "
              << honestMs.front() << " to " << honestMs.back() << " ms, median "
              << honestMs[honestMs.size() / 2] << " ms\n";
}

TEST(ServicesLoadTest, RandomAndMalformedBodiesAreRefusedWithoutARow) {
    const std::vector<uint8_t> good =
        test::SubmissionBody(test::SelfPlayedGames().front(), test::KeyFor(1));
    test::Services services;
    httplib::Client client("127.0.0.1", services.server->Port());
    std::mt19937 random(20261225);
    int refused = 0;
    for (int i = 0; i < BAD_BODIES; ++i) {
        std::vector<uint8_t> body;
        switch (i % 4) {
            case 0: {  // random bytes of any length up to 64 KiB
                body.resize(std::uniform_int_distribution<size_t>(0, 64 * 1024)(random));
                for (uint8_t& b : body) {
                    b = static_cast<uint8_t>(random());
                }
                break;
            }
            case 1: {  // random moves under a valid length and checksum
                body.resize(29 + 4 * std::uniform_int_distribution<size_t>(0, 400)(random));
                for (uint8_t& b : body) {
                    b = static_cast<uint8_t>(random());
                }
                break;
            }
            case 2: {  // a real game with one byte changed, checksum made right again; the game
                       // number (bytes 14 and 15) is left alone, as the replay has no say on it
                body = good;
                size_t at = std::uniform_int_distribution<size_t>(0, body.size() - 7)(random);
                at += at >= 14 ? 2 : 0;
                body[at] ^= static_cast<uint8_t>(1 + random() % 255);
                break;
            }
            default: {  // a real game cut short or grown at a random place
                body = good;
                size_t size = std::uniform_int_distribution<size_t>(0, good.size() + 64)(random);
                size += size == good.size() ? 4 : 0;  // never the game itself
                body.resize(size, static_cast<uint8_t>(random()));
            }
        }
        if (i % 4 == 1 || i % 4 == 2) {
            body.resize(body.size() - 4);
            const auto checksum = protocol::ScoresClientUtils::CalculateChecksum(body);
            body.insert(body.end(), checksum.begin(), checksum.end());
        }
        const auto answer = client.Put("/addscore/2/1", Body(body), "application/octet-stream");
        ASSERT_TRUE(answer) << "no answer to body " << i;
        refused += answer->status == 400;
    }
    EXPECT_EQ(refused, BAD_BODIES);
    EXPECT_EQ(services.Scores(), 0);
    EXPECT_EQ(client.Get("/isg")->body, "N");  // still serving
}

}  // namespace
}  // namespace kolbrisk::services
