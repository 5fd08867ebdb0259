// The share-link request against a loopback web site: the PUT it sends, the link it keeps, and
// each answer that counts as failure.
#include "scores/ShareScoreClient.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::scores {
namespace {

using test::TestHttpServer;
using test::TestReply;

// Each Site is a complete loopback setup: a server, the Http that the world uses, and a client
// component pointed at the server's address. Share starts the client's routine and steps frames
// and network together until it ends; the tests then read the client's fields and the requests the
// server received. Server and Http are declared before the harness, so they outlive the world that
// points at them.
struct Site {
    TestHttpServer server;
    engine::Http http;
    engine::Harness h;
    // Initialised from h.world, so h has to be declared above it.
    ShareScoreClient& client =
        h.world.CreateScene("Game").CreateRoot("ShareScoreClient").AddComponent<ShareScoreClient>();

    Site() {
        h.world.http = &http;
        client.siteUrl = server.BaseUrl();
    }

    // Runs one link request to its end.
    bool Share(const std::string& shareId) {
        engine::RoutineHandle running = client.StartRoutine(client.Share(shareId));
        // The flag is checked before any frame is stepped, so the routine has to set it as soon as
        // it starts.
        EXPECT_TRUE(client.sending);
        // Tells whether the routine ended, not whether the request succeeded: tests of failed
        // requests expect true here as well, and read client.error for the outcome.
        return test::StepWithNetworkUntil(h, http, [&] { return running.IsDone(); });
    }
};

TEST(ShareScoreClientTest, SuccessfulRequestGivesTheLinkOnTheSite) {
    Site site;
    site.server.Answer("/share",
                       {.body = R"({"url": "s/Ab3xYz"})", .contentType = "application/json"});
    ASSERT_TRUE(site.Share("Ab3xYz"));

    EXPECT_FALSE(site.client.sending);
    EXPECT_FALSE(site.client.error);
    EXPECT_EQ(site.client.shareUrl, site.server.BaseUrl() + "/s/Ab3xYz");
    ASSERT_EQ(site.server.RequestCount(), 1u);
    // The count asserted above makes index 0 valid.
    const test::ReceivedRequest sent = site.server.Requests()[0];
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.path, "/share");
    EXPECT_EQ(sent.body, "Ab3xYz");
}

TEST(ShareScoreClientTest, EveryUnusableAnswerIsAFailureAndClearsTheLastLink) {
    struct Case {
        const char* name;
        TestReply reply;
    };
    const Case cases[] = {
        {"empty url", {.body = R"({"url": ""})"}},
        {"missing url", {.body = R"({"id": "s/1"})"}},
        {"status 500", {.status = 500, .body = R"({"url": "s/1"})"}},
        {"status 404", {.status = 404, .body = R"({"url": "s/1"})"}},
        {"dropped connection", {.drop = true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new site per case keeps the error flag of one case from deciding the next.
        Site site;
        // A good link comes first, so that the empty shareUrl at the end shows it was cleared and
        // not merely never set.
        site.server.Answer("/share", {.body = R"({"url": "s/old"})"});
        ASSERT_TRUE(site.Share("old"));
        ASSERT_FALSE(site.client.shareUrl.empty());

        // Replaces the answer for the same path. The 500 and 404 bodies hold a usable url, so only
        // the status can make them fail.
        site.server.Answer("/share", c.reply);
        ASSERT_TRUE(site.Share("new"));
        EXPECT_FALSE(site.client.sending);
        EXPECT_TRUE(site.client.error);
        EXPECT_EQ(site.client.shareUrl, "");
    }
}

TEST(ShareScoreClientTest, RefusedConnectionIsAFailure) {
    Site site;
    // Replaces the address set by the constructor, so the request goes past the site's own running
    // server.
    site.client.siteUrl = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    ASSERT_TRUE(site.Share("Ab3xYz"));
    EXPECT_TRUE(site.client.error);
    EXPECT_EQ(site.client.shareUrl, "");
}

}  // namespace
}  // namespace kolbrisk::scores
