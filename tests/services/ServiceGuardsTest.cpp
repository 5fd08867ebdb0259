// What the services do against a client that sends too much: the client's address as the front
// names it (and only the front), statistics capped per query, session and address, and one log
// line per refusal, rate-limited.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "ServicesFixture.h"
#include "services/http/ClientAddress.h"
#include "services/http/RefusalLog.h"

namespace kolbrisk::services {
namespace {

TEST(ServiceGuardsTest, TheForwardedAddressIsBelievedOnlyFromLoopback) {
    struct Case {
        const char* peer;
        const char* realIp;
        const char* client;
    };
    const Case cases[] = {
        {"127.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"127.8.0.1", "2001:db8::5", "2001:db8::5"},
        {"::1", "203.0.113.9", "203.0.113.9"},
        {"::ffff:127.0.0.1", "203.0.113.9", "203.0.113.9"},
        {"127.0.0.1", "", "127.0.0.1"},                         // no front
        {"127.0.0.1", "203.0.113.9, 10.0.0.1", "127.0.0.1"},   // not one address
        {"127.0.0.1", "evil\nline", "127.0.0.1"},
        {"198.51.100.7", "203.0.113.9", "198.51.100.7"},        // straight from outside
        {"::ffff:198.51.100.7", "203.0.113.9", "::ffff:198.51.100.7"},
        {"2001:db8::1", "203.0.113.9", "2001:db8::1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClientAddress(c.peer, c.realIp), c.client) << c.peer << " / " << c.realIp;
    }
}

TEST(ServiceGuardsTest, AnIPv6ClientIsCountedByItsSlash64) {
    const std::pair<const char*, const char*> cases[] = {
        {"203.0.113.9", "203.0.113.9"},
        {"::ffff:203.0.113.9", "203.0.113.9"},
        {"2001:db8:1:2:aaaa:bbbb:cccc:dddd", "2001:db8:1:2::/64"},
        {"2001:db8:1:2::1", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::1", "2001:db8:1:3::/64"},
    };
    for (const auto& [address, share] : cases) {
        EXPECT_EQ(ClientShare(address), share) << address;
    }
}

TEST(ServiceGuardsTest, StatisticsAreCappedPerQuerySessionAndAddress) {
    ServicesOptions options;
    options.stats.maxSessionsPerAddressPerHour = 2;
    options.stats.maxRequestsPerSession = 3;
    options.stats.maxQueryLength = 100;
    test::Services services(options);
    httplib::Client client("127.0.0.1", services.server->Port());
    const auto init = [&](const std::string& from) {
        return client.Get("/init", {{"X-Real-IP", from}});
    };
    const auto first = init("203.0.113.1");
    ASSERT_TRUE(first && first->status == 200);
    const std::string key = first->body.substr(0, 6);
    ASSERT_EQ(init("203.0.113.1")->status, 200);
    const auto third = init("203.0.113.1");
    EXPECT_EQ(third->status, 429);
    EXPECT_EQ(third->get_header_value("Retry-After"), "60");
    EXPECT_EQ(init("203.0.113.2")->status, 200);  // another address has its own count
    // Fresh addresses of one /64 are one client.
    EXPECT_EQ(init("2001:db8::1")->status, 200);
    EXPECT_EQ(init("2001:db8::2")->status, 200);
    EXPECT_EQ(init("2001:db8::3")->status, 429);
    services.now += 3600;                          // an hour on, the address may open more
    EXPECT_EQ(init("203.0.113.1")->status, 200);
    services.now -= 3600;

    EXPECT_EQ(client.Get("/event?sk=" + key + "&n=" + std::string(100, 'x'))->status, 414);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.Get("/playing?sk=" + key)->status, 200);
    }
    EXPECT_EQ(client.Get("/playing?sk=" + key)->status, 429);
    EXPECT_EQ(services.store->CountStatsRequests("playing"), 3);
    EXPECT_EQ(services.store->CountStatsRequests("event"), 0);

    // A day on the session is over; 90 days on its requests are gone.
    const std::string other = init("203.0.113.3")->body.substr(0, 6);
    services.now += 24 * 3600;
    const auto expired = client.Get("/start?sk=" + other);
    EXPECT_EQ(expired->status, 400);
    EXPECT_EQ(expired->body, "session expired\n");
    services.now += 90 * 24 * 3600;
    EXPECT_EQ(init("203.0.113.4")->status, 200);  // the request that finds retention due
    EXPECT_EQ(services.store->CountStatsRequests("playing"), 0);
}

TEST(ServiceGuardsTest, EachRefusalIsOneLogLineAndAFloodIsSummedUp) {
    int64_t now = 1'800'000'000;
    std::vector<std::string> lines;
    RefusalLog log([&] { return now; }, [&](const std::string& line) { lines.push_back(line); });
    for (int i = 0; i < RefusalLog::LINES_PER_SECOND + 3; ++i) {
        log.Refused("203.0.113.9", "PUT /addscore/2/1", 400, "bad checksum");
    }
    ASSERT_EQ(lines.size(), static_cast<size_t>(RefusalLog::LINES_PER_SECOND));
    EXPECT_EQ(lines[0], "2027-01-15T08:00:00Z refused 203.0.113.9 PUT /addscore/2/1 400: bad checksum");
    ++now;
    log.Refused("203.0.113.9", "GET /init", 429, "a\nb");
    ASSERT_EQ(lines.size(), static_cast<size_t>(RefusalLog::LINES_PER_SECOND) + 1);
    EXPECT_EQ(lines.back(),
              "2027-01-15T08:00:01Z refused 203.0.113.9 GET /init 429: a?b "
              "(and 3 refusals not logged before it)");
}

TEST(ServiceGuardsTest, TheServerLogsEveryRefusalWithTheClientsAddress) {
    // The library writes a line after the answer has gone out: the test waits for it, bounded.
    std::mutex mutex;
    std::vector<std::string> lines;
    ServicesOptions options;
    options.refusalLog = [&](const std::string& line) {
        std::lock_guard lock(mutex);
        lines.push_back(line);
    };
    const auto logged = [&](const std::string& text) {
        for (int i = 0; i < 2000; ++i) {
            {
                std::lock_guard lock(mutex);
                for (const std::string& line : lines) {
                    if (line.find(text) != std::string::npos) {
                        return true;
                    }
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    };
    test::Services services(options);
    httplib::Client client("127.0.0.1", services.server->Port());
    const auto answer =
        client.Put("/addscore/2/1", {{"X-Real-IP", "203.0.113.77"}}, std::string(33, 'x'),
                   "application/octet-stream");
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->status, 400);
    EXPECT_TRUE(logged("refused 203.0.113.77 PUT /addscore/2/1 400: bad checksum"));
    // The HTTP library's own refusal of a body too large, and a path no route takes.
    const auto large = client.Put("/addscore/2/1", {{"X-Real-IP", "203.0.113.78"}},
                                  std::string(ServicesServer::MAX_BODY + 1, 'x'),
                                  "application/octet-stream");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    // Refused by the connection's guard before the library reads the body.
    EXPECT_TRUE(logged("refused 203.0.113.78 PUT /addscore/2/1 413: body too large"));
    ASSERT_EQ(client.Get("/nowhere")->status, 404);
    EXPECT_TRUE(logged("refused 127.0.0.1 GET /nowhere 404: "));
    std::lock_guard lock(mutex);
    EXPECT_EQ(lines.size(), 3u);
}

}  // namespace
}  // namespace kolbrisk::services
