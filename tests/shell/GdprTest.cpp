// The consent status against a loopback location service: every answer form, failures and the
// 2-second time-out, what each stored status does at start, and the player's choice.
#include "shell/Gdpr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/headless/Harness.h"
#include "stats/StatsSender.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::shell {
namespace {

using test::TestHttpServer;
using test::TestReply;

// A run of the root services: statistics (never started, so its events stay queued for the
// test to read) and the consent status, with `stored` as the saved status.
struct ConsentRun {
    // Member order matters. The world keeps a pointer to http, so http is declared before the
    // harness and destroyed after it; root and stats are references into that world and need it
    // built first.
    TestHttpServer server;
    engine::Http http;
    engine::Harness h;
    engine::Scene& root = h.world.CreateScene("Root");
    stats::StatsSender& stats = root.CreateRoot("StatsSender").AddComponent<stats::StatsSender>();
    Gdpr* gdpr = nullptr;

    // Everything the consent status reads has to be in place before the component is added,
    // because it is already fetching when the constructor returns: the http client, the saved
    // status and the server's answer. An empty url means the local server; another one lets a test
    // point at a port where nobody listens.
    explicit ConsentRun(std::optional<int> stored, std::optional<TestReply> answer,
                        std::string url = {}) {
        h.world.http = &http;
        if (stored) {
            h.prefs.SetInt("ads_status", *stored);
        }
        if (answer) {
            server.Answer(Gdpr::PATH, *answer);
        }
        gdpr = &root.CreateRoot("Gdpr").AddComponent<Gdpr>(url.empty() ? server.BaseUrl() : url);
    }

    // Settled means a location other than FETCHING and no request in flight. A run that makes no
    // request stays at NONE and meets both conditions too. Callers assert the result, so a run
    // that does not settle stops the test there.
    bool UntilSettled() {
        return test::StepWithNetworkUntil(h, http, [&] {
            return gdpr->GdprLocation != GdprLocation::FETCHING && http.Pending() == 0;
        });
    }
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const stats::StatsEvent& e : stats.QueuedEvents()) {
            names.push_back(e.Name);
        }
        return names;
    }
    // The status as written to the preferences file, read back from disk.
    int StoredOnDisk() { return engine::Prefs(h.storage).GetInt("ads_status", -1); }
};

using Events = std::vector<std::string>;

// With nothing stored, only an exact "N" with a good status puts the player outside the region.
// Anything else, from "U" to a dropped connection, ends as GDPR with the dialog due and ads held
// back.
TEST(GdprTest, FirstRunSettlesTheStatusFromTheLocationAnswer) {
    struct Case {
        const char* name;
        TestReply reply;
        GdprLocation location;
        AdsStatus status;
        bool dialog;
        bool canLoadAd;
        Events events;
    };
    const Case cases[] = {
        {"Y", {.body = "Y"}, GdprLocation::YES, AdsStatus::GDPR, true, false, {}},
        {"N", {.body = "N"}, GdprLocation::NO, AdsStatus::NOT_GDPR, false, true, {"ad_ng"}},
        {"U", {.body = "U"}, GdprLocation::UNKNOWN, AdsStatus::GDPR, true, false, {}},
        {"lower-case y", {.body = "y"}, GdprLocation::ERROR, AdsStatus::GDPR, true, false, {}},
        {"N and a line feed",
         {.body = "N\n"},
         GdprLocation::ERROR,
         AdsStatus::GDPR,
         true,
         false,
         {}},
        {"404 saying N",
         {.status = 404, .body = "N"},
         GdprLocation::ERROR,
         AdsStatus::GDPR,
         true,
         false,
         {}},
        {"dropped", {.drop = true}, GdprLocation::ERROR, AdsStatus::GDPR, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConsentRun run(std::nullopt, c.reply);
        // Checked before a frame is stepped: while the location is open, no ad may load.
        EXPECT_EQ(run.gdpr->GdprLocation, GdprLocation::FETCHING);
        EXPECT_FALSE(run.gdpr->CanLoadAd);
        ASSERT_TRUE(run.UntilSettled());

        EXPECT_EQ(run.gdpr->GdprLocation, c.location);
        EXPECT_EQ(run.gdpr->AdsStatus, c.status);
        // The outcome has to reach the disk as well, since the next start decides from the stored
        // number whether to ask again.
        EXPECT_EQ(run.StoredOnDisk(), static_cast<int>(c.status));
        EXPECT_EQ(run.gdpr->ConsentDialogMustBeDisplayed, c.dialog);
        EXPECT_EQ(run.gdpr->CanLoadAd, c.canLoadAd);
        // One expected value serves both flags, because without a choice by the player there is no
        // middle state: "N" allows both kinds of ad, and the other answers allow neither.
        EXPECT_EQ(run.gdpr->CanLoadPersonalizedAd, c.canLoadAd);
        EXPECT_EQ(run.Events(), c.events);
        // Exactly one request, also after a 404 or a dropped connection, so a failure is not
        // retried within the run.
        ASSERT_EQ(run.server.RequestCount(), 1u);
        EXPECT_EQ(run.server.Requests()[0].method, "GET");
        EXPECT_EQ(run.server.Requests()[0].path, "/isg");
        EXPECT_EQ(run.server.Requests()[0].query, "");
    }
}

TEST(GdprTest, NoAnswerCountsAsTheConsentRegion) {
    // A refused connection, and a service that does not answer within the 2-second time-out.
    const std::string refused = "http://127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort());
    for (bool timeOut : {false, true}) {
        SCOPED_TRACE(timeOut ? "time-out" : "refused");
        // The delayed reply says "N" on purpose. If the client waited the 30 seconds, the status
        // would become NOT_GDPR and the checks below would fail. In the refused case the local
        // server is left unused.
        ConsentRun run(std::nullopt, TestReply{.body = "N", .delaySeconds = 30},
                       timeOut ? std::string() : refused);
        ASSERT_TRUE(run.UntilSettled());
        EXPECT_EQ(run.gdpr->GdprLocation, GdprLocation::ERROR);
        EXPECT_EQ(run.gdpr->AdsStatus, AdsStatus::GDPR);
        EXPECT_TRUE(run.gdpr->ConsentDialogMustBeDisplayed);
        EXPECT_FALSE(run.gdpr->CanLoadAd);
    }
}

// The stored number decides whether the service is asked. 1 asks again, and only "Y" changes it;
// "U" or an unreadable answer keeps NOT_GDPR, whereas on a first run they lead to GDPR. 2, 3 and 4
// are kept without a request. 9 is not a known status, so the location is asked for again.
TEST(GdprTest, StoredStatusDecidesWhetherToAskAndWhatFollows) {
    struct Case {
        const char* name;
        int stored;
        std::optional<const char*> answer;  // none: no request may be made
        AdsStatus status;
        bool dialog;
        bool canLoadAd;
        bool personalized;
        Events events;
    };
    const Case cases[] = {
        {"outside, now Y", 1, "Y", AdsStatus::GDPR, true, false, false, {}},
        {"outside, still N", 1, "N", AdsStatus::NOT_GDPR, false, true, true, {"ad_ng"}},
        {"outside, U", 1, "U", AdsStatus::NOT_GDPR, false, true, true, {"ad_ng"}},
        {"outside, no verdict", 1, "?", AdsStatus::NOT_GDPR, false, true, true, {"ad_ng"}},
        {"consent pending", 2, std::nullopt, AdsStatus::GDPR, true, false, false, {}},
        {"personalised",
         3,
         std::nullopt,
         AdsStatus::GDPR_PERSONALIZED,
         false,
         true,
         true,
         {"ad_p"}},
        {"non-personalised",
         4,
         std::nullopt,
         AdsStatus::GDPR_NONPERSONALIZED,
         false,
         true,
         false,
         {"ad_np"}},
        {"damaged value", 9, "N", AdsStatus::NOT_GDPR, false, true, true, {"ad_ng"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows without an answer still give the server "N", so a request that should not happen
        // would be answered and counted instead of passing unnoticed.
        ConsentRun run(c.stored, TestReply{.body = c.answer.value_or("N")});
        ASSERT_TRUE(run.UntilSettled());
        // A few more frames give a late request the chance to show up before the count is read.
        run.h.Step(3);
        EXPECT_EQ(run.server.RequestCount(), c.answer ? 1u : 0u);
        // The expected location comes from the same mapping the component offers; the first-run
        // cases pin that mapping against literal values. NONE stands for a start that did not ask.
        EXPECT_EQ(run.gdpr->GdprLocation,
                  c.answer ? Gdpr::LocationFromAnswer(*c.answer) : GdprLocation::NONE);
        EXPECT_EQ(run.gdpr->AdsStatus, c.status);
        EXPECT_EQ(run.gdpr->ConsentDialogMustBeDisplayed, c.dialog);
        EXPECT_EQ(run.gdpr->CanLoadAd, c.canLoadAd);
        EXPECT_EQ(run.gdpr->CanLoadPersonalizedAd, c.personalized);
        EXPECT_EQ(run.Events(), c.events);
    }
}

TEST(GdprTest, PlayersChoiceIsStoredAndAppliedAtOnce) {
    // 2 is the pending consent, so the dialog is due and no request is made.
    ConsentRun run(2, std::nullopt);
    // The settings entry stays hidden until there is a choice to change.
    EXPECT_FALSE(run.gdpr->CanShowAdSettings());

    // No frame is stepped between the choice and the checks, so storing it and switching the ad
    // flags must both happen inside the call.
    run.gdpr->ChooseNonPersonalized();
    EXPECT_EQ(run.StoredOnDisk(), 4);
    EXPECT_FALSE(run.gdpr->ConsentDialogMustBeDisplayed);
    EXPECT_TRUE(run.gdpr->CanLoadAd);
    EXPECT_FALSE(run.gdpr->CanLoadPersonalizedAd);
    EXPECT_TRUE(run.gdpr->CanShowAdSettings());
    EXPECT_EQ(run.gdpr->GetAdSettingsDescription(), "Non-personalized");

    // Changed again from the settings.
    run.gdpr->ChoosePersonalized();
    EXPECT_EQ(run.StoredOnDisk(), 3);
    EXPECT_TRUE(run.gdpr->CanLoadPersonalizedAd);
    EXPECT_EQ(run.gdpr->GetAdSettingsDescription(), "Personalized");
    // Each choice reports its own event, in the order made. Both are still queued because this
    // fixture does not start the statistics client.
    EXPECT_EQ(run.Events(), (Events{"ad_np", "ad_p"}));
    EXPECT_EQ(&Gdpr::Get(), run.gdpr);
}

}  // namespace
}  // namespace kolbrisk::shell
