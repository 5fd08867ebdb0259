// Sharing a score from the game-over panel, against a loopback web site: the link asked for once
// per share id behind the waiting dialog, the text handed to the share facility, and the error
// dialog when no link comes.
#include "scores/ScoreSharer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "scores/GameOverPanel.h"
#include "scores/ShareDialog.h"
#include "scores/ShareErrorDialog.h"
#include "scores/ShareScoreClient.h"
#include "support/GameScreenFixture.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::scores {
namespace {

using test::TestHttpServer;
using test::TestReply;

// The cases pin the number format: 12345 is split into groups of three digits, 87.0 loses its
// decimal, 87.46 rounds to 87.5, and a percent of 0 is still printed as 0.
TEST(ScoreSharerTextTest, ScoreInGroupsAndPercentWithOneDecimalDroppedWhenZero) {
    struct Case {
        int score;
        float percent;
        const char* text;
    };
    const Case cases[] = {
        {12345, 87.0f,
         "Just scored 12 345 in Kolbrisk. That's higher than 87 % scores in last 24 hours. "
         "Check it out! https://site/s/1"},
        {12345, 87.46f,
         "Just scored 12 345 in Kolbrisk. That's higher than 87.5 % scores in last 24 hours. "
         "Check it out! https://site/s/1"},
        {7, 0,
         "Just scored 7 in Kolbrisk. That's higher than 0 % scores in last 24 hours. "
         "Check it out! https://site/s/1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ScoreSharer::ShareText(c.score, c.percent, "https://site/s/1"), c.text);
    }
}

std::shared_ptr<const protocol::GlobalRank> Answer(const std::string& shareId,
                                                   float percent24h = 87.46f) {
    protocol::GlobalRank rank;
    rank.Comparison24h.HigherThanPercent = percent24h;
    rank.ShareId = shareId;
    return std::make_shared<const protocol::GlobalRank>(rank);
}

// Members are destroyed in reverse order, so `f` goes before `http` and `site`. `platform` refers
// into `f` and therefore has to be declared after it.
struct ScoreSharerTest : ::testing::Test {
    TestHttpServer site;
    engine::Http http;  // outlives the world, whose components hold its requests
    test::GameScreenFixture f;
    ScoreSharer* sharer = nullptr;
    engine::HeadlessPlatform& platform = f.root.h.platform;

    void SetUp() override {
        f.root.h.world.http = &http;
        f.Show();
        sharer = f.s->scoreSharer;
        // Link requests go to the loopback site. Its reply gives a relative url, which the sharer
        // is expected to join to the site's base address, as Link() does.
        f.s->shareScoreClient->siteUrl = site.BaseUrl();
        site.Answer("/share", {.body = R"({"url": "s/Ab3"})", .contentType = "application/json"});
    }
    // Presses the share button and steps until the flow is over and its dialogs have gone.
    void ShareAndSettle() {
        f.Tap(*f.s->gameOverPanel->shareButton);
        // Both conditions are needed: the flow can be over while the dialog is still on screen,
        // and a later tap or visibility check would then meet the old dialog.
        ASSERT_TRUE(test::StepWithNetworkUntil(
            f.root.h, http, [this] { return !sharer->Sharing() && !f.s->shareDialog->visible; }));
    }
    // Keeps the order in which the events were recorded, so a comparison covers their order and
    // count as well as their names.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const test::UsageEventRecord& e : f.events) {
            names.push_back(e.name);
        }
        return names;
    }
    std::string Link() const { return site.BaseUrl() + "/s/Ab3"; }
};

TEST_F(ScoreSharerTest, SharingTwiceForOneGameAsksForTheLinkOnce) {
    f.GameOverWithAnswer(Answer("Ab3"));
    // Drops what was recorded up to the end of the game, leaving only events from sharing.
    f.events.clear();
    f.Tap(*f.s->gameOverPanel->shareButton);
    EXPECT_TRUE(f.s->shareDialog->visible) << "the request waits behind its dialog";
    const float turn = f.s->shareDialog->indicator->rotation;
    // Only the harness is stepped here, not `http`, so the check of the turning indicator does not
    // depend on how fast the site replies.
    f.root.h.Step(3);
    EXPECT_FLOAT_EQ(f.s->shareDialog->indicator->rotation, turn - 3) << "a degree per frame";
    ASSERT_TRUE(test::StepWithNetworkUntil(
        f.root.h, http, [this] { return !sharer->Sharing() && !f.s->shareDialog->visible; }));
    ASSERT_EQ(platform.shared.size(), 1u);
    EXPECT_EQ(platform.shared[0].subject, "My kolbrisk score");
    // The test never sets the score: 12345 has to come from the game the fixture finished, while
    // the percent comes from the answer passed in.
    EXPECT_EQ(platform.shared[0].text, ScoreSharer::ShareText(12345, 87.46f, Link()));
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"share_start", "share"}));

    f.Tap(*f.s->gameOverPanel->shareButton);
    EXPECT_FALSE(f.s->shareDialog->visible) << "the link is known: no waiting";
    // Gives a wrongly sent second request the chance to reach the site before the requests are
    // counted.
    ASSERT_TRUE(test::SettleNetwork(f.root.h, http));
    EXPECT_EQ(site.RequestCount(), 1u);
    ASSERT_EQ(platform.shared.size(), 2u);
    EXPECT_EQ(platform.shared[1].text, platform.shared[0].text);
    // The events were not cleared between the presses, so the list holds both rounds. The second
    // press reports a full start and share although it needs no request.
    EXPECT_EQ(EventNames(),
              (std::vector<std::string>{"share_start", "share", "share_start", "share"}));
    const test::ReceivedRequest sent = site.Requests()[0];
    EXPECT_EQ(sent.method, "PUT");
    EXPECT_EQ(sent.path, "/share");
    // The request body is the bare share id, not JSON, although the reply is JSON.
    EXPECT_EQ(sent.body, "Ab3");
}

TEST_F(ScoreSharerTest, PressingAgainWhileTheRequestIsUnderWayAsksNoSecondTime) {
    // The delay keeps the first request open while the second Share call is made.
    site.Answer("/share", {.body = R"({"url": "s/Ab3"})", .delaySeconds = 0.3});
    f.GameOverWithAnswer(Answer("Ab3"));
    f.events.clear();
    sharer->Share("Ab3", 12345, 87.46f);
    sharer->Share("Ab3", 12345, 87.46f);
    ASSERT_TRUE(test::StepWithNetworkUntil(f.root.h, http, [this] { return !sharer->Sharing(); }));
    EXPECT_EQ(site.RequestCount(), 1u);
    EXPECT_EQ(platform.shared.size(), 1u);
    // The second call is ignored altogether: it adds no share_start, no request and no second
    // sheet.
    EXPECT_EQ(EventNames(), (std::vector<std::string>{"share_start", "share"}));
}

TEST_F(ScoreSharerTest, ANewGameAsksForItsOwnLink) {
    f.GameOverWithAnswer(Answer("Ab3"));
    // The first round leaves the link for Ab3 known, so a sharer that reused it whatever the id
    // would fail the checks below.
    ShareAndSettle();
    site.Answer("/share", {.body = R"({"url": "s/Zz9"})"});
    // Share is called directly with a new id, score and percent, which stands for another finished
    // game without playing one.
    sharer->Share("Zz9", 20, 50);
    ASSERT_TRUE(test::StepWithNetworkUntil(f.root.h, http, [this] { return !sharer->Sharing(); }));
    ASSERT_EQ(site.RequestCount(), 2u);
    EXPECT_EQ(site.Requests()[1].body, "Zz9");
    ASSERT_EQ(platform.shared.size(), 2u);
    EXPECT_EQ(platform.shared[1].text, ScoreSharer::ShareText(20, 50, site.BaseUrl() + "/s/Zz9"));
}

// An error status and an empty link both fail; the next press asks again.
TEST_F(ScoreSharerTest, NoLinkShowsTheErrorDialogAndSharesNothing) {
    struct Case {
        const char* name;
        TestReply reply;
    };
    const Case cases[] = {
        {"error status", {.status = 500, .body = "oops"}},
        {"empty link", {.body = R"({"url": ""})"}},
    };
    // One finished game serves both cases, so the second also shows that a failure is not
    // remembered for that share id.
    f.GameOverWithAnswer(Answer("Ab3"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.events.clear();
        site.Answer("/share", c.reply);
        // The site counts requests over the whole test, so each round compares with the count at
        // its own start: 0 to 1, then 1 to 2.
        const size_t before = site.RequestCount();
        ShareAndSettle();
        EXPECT_EQ(site.RequestCount(), before + 1);
        EXPECT_TRUE(platform.shared.empty());
        EXPECT_EQ(EventNames(), (std::vector<std::string>{"share_start", "share_error"}));
        EXPECT_TRUE(f.s->shareErrorDialog->visible);
        // The error dialog is closed through its own button, so the next round starts without it
        // and its visibility check cannot pass on a leftover.
        f.Tap(
            *f.s->shareErrorDialog->node().FindInTree("OkButton")->GetComponent<engine::Button>());
        f.root.StepSeconds(0.5);
        EXPECT_FALSE(f.s->shareErrorDialog->visible);
    }
}

TEST_F(ScoreSharerTest, ASheetDismissedWithoutSharingSendsNoShareEvent) {
    // The platform still records the text it was offered but reports that nothing was shared. That
    // counts neither as a share nor as an error, so share_start stands alone.
    platform.shareSucceeds = false;
    f.GameOverWithAnswer(Answer("Ab3"));
    f.events.clear();
    ShareAndSettle();
    EXPECT_EQ(platform.shared.size(), 1u);
    EXPECT_EQ(EventNames(), std::vector<std::string>{"share_start"});
}

}  // namespace
}  // namespace kolbrisk::scores
