// From the consent question to the first advert request, on the real main menu: a first run
// outside the consent region asks nothing and allows adverts; without network the dialog comes
// and nothing is loaded; the two answers report themselves and then the new status, and decide
// whether requests carry "npa"; the text's two links open their pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "scenes/MainMenuScene.h"
#include "shell/AdConsentDialog.h"
#include "shell/Gdpr.h"
#include "shell/MainMenuController.h"
#include "shell/ScenesManager.h"
#include "stats/StatsSender.h"
#include "support/InterfaceTaps.h"
#include "support/NetworkFrames.h"
#include "support/RootFixture.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::ads {
namespace {

using Names = std::vector<std::string>;

// A first run of the app (a player who has scored before) with the real menu and a loopback
// location service that answers `answer`, or none at all.
struct ConsentFlow {
    test::TestHttpServer server;
    engine::Http http;
    scenes::MainMenuSettings menuSettings;
    test::RootFixture f;
    shell::AdConsentDialog* dialog = nullptr;

    explicit ConsentFlow(std::optional<std::string> answer)
        : f({}, Settings(answer ? server.BaseUrl() : std::string("http://127.0.0.1:1")),
            [this, answer](engine::Harness& h) {
                h.world.http = &http;
                h.prefs.SetInt("best_score", 50);
                if (answer) {
                    server.Answer(shell::Gdpr::PATH, {.body = *answer});
                }
            }) {
        f.h.world.RegisterScene("MainMenu", [this](engine::Scene& scene) {
            scenes::BuildMainMenuScene(scene, menuSettings);
            dialog = scene.Find("AdConsentDialog")->GetComponent<shell::AdConsentDialog>();
        });
    }

    static scenes::RootSettings Settings(std::string locationUrl) {
        scenes::RootSettings settings;
        settings.locationUrl = std::move(locationUrl);
        return settings;
    }
    // Steps (with the network) until the location is settled and the menu has been up a while.
    void OpenMenu() {
        ASSERT_TRUE(test::StepWithNetworkUntil(f.h, http, [&] {
            const auto location = shell::Gdpr::Get().GdprLocation;
            return dialog && location != shell::GdprLocation::FETCHING &&
                   location != shell::GdprLocation::NONE && !f.scenesManager.Blocked();
        }));
        f.StepSeconds(2);
    }
    Names Events() const {
        Names names;
        for (const stats::StatsEvent& e : stats::StatsSender::Get().QueuedEvents()) {
            if (e.Name.rfind("ad", 0) == 0) {
                names.push_back(e.Name);
            }
        }
        return names;
    }
    engine::Node& Find(const std::string& name) const {
        return *f.h.world.GetScene("MainMenu")->Find(name);
    }
};

TEST(AdConsentFlowTest, FirstRunOutsideTheRegionAsksNothingAndLoadsAdverts) {
    ConsentFlow flow("N");
    flow.OpenMenu();
    EXPECT_FALSE(flow.dialog->visible);
    EXPECT_EQ(flow.Events(), (Names{"ad_ng"}));
    EXPECT_TRUE(AdSdk::Get().Initialized());
    ASSERT_FALSE(AdSdk::Get().Requests().empty());
    EXPECT_FALSE(AdSdk::Get().Requests().front().extras.contains("npa"));
}

TEST(AdConsentFlowTest, WithoutNetworkTheDialogComesAndNothingIsLoaded) {
    ConsentFlow flow(std::nullopt);
    flow.OpenMenu();
    EXPECT_EQ(shell::Gdpr::Get().GdprLocation, shell::GdprLocation::ERROR);
    EXPECT_TRUE(flow.dialog->visible);
    EXPECT_EQ(flow.Events(), (Names{"ad_consent"}));
    EXPECT_FALSE(AdSdk::Get().Initialized());
    EXPECT_TRUE(AdSdk::Get().Requests().empty());
}

TEST(AdConsentFlowTest, EachAnswerReportsItselfThenTheStatusAndDecidesNpa) {
    struct Case {
        const char* button;
        Names events;
        shell::AdsStatus status;
        bool npa;
    };
    for (const Case& c : {Case{"DeclineButton",
                               {"ad_consent", "ad_consent_np", "ad_np"},
                               shell::AdsStatus::GDPR_NONPERSONALIZED,
                               true},
                          Case{"AcceptButton",
                               {"ad_consent", "ad_consent_p", "ad_p"},
                               shell::AdsStatus::GDPR_PERSONALIZED,
                               false}}) {
        ConsentFlow flow("Y");
        flow.OpenMenu();
        ASSERT_TRUE(flow.dialog->visible);
        test::Tap(flow.f.h, flow.Find(c.button));
        EXPECT_EQ(flow.Events(), c.events) << c.button;
        EXPECT_EQ(flow.f.h.prefs.GetInt("ads_status", 0), static_cast<int>(c.status));
        flow.f.StepSeconds(1);
        EXPECT_FALSE(flow.dialog->visible);
        ASSERT_FALSE(AdSdk::Get().Requests().empty()) << c.button;
        EXPECT_EQ(AdSdk::Get().Requests().front().extras.contains("npa"), c.npa) << c.button;
        // The menu does not ask again once the choice is made.
        const Names events = flow.Events();
        EXPECT_EQ(std::count(events.begin(), events.end(), "ad_consent"), 1);
    }
}

TEST(AdConsentFlowTest, TextLinksOpenThePartnersAndTheGamesPolicy) {
    ConsentFlow flow("Y");
    flow.menuSettings.siteUrl = "https://kolbrisk.example.org";
    flow.OpenMenu();
    test::Tap(flow.f.h, flow.Find("google_policy"));
    test::Tap(flow.f.h, flow.Find("kolbrisk_policy"));
    test::Tap(flow.f.h, flow.Find("Body"));  // text beside the links opens nothing
    EXPECT_EQ(
        flow.f.h.platform.openedUrls,
        (std::vector<std::string>{flow.menuSettings.adPartnerPolicyUrl,
                                  "https://kolbrisk.example.org/mobile_privacy_policy/kolbrisk"}));
    EXPECT_EQ(flow.Events(),
              (Names{"ad_consent", "ad_consent_policy_google", "ad_consent_policy_kolbrisk"}));
    EXPECT_TRUE(flow.dialog->visible);
}

}  // namespace
}  // namespace kolbrisk::ads
