// The hint count across runs and its bounds, the button's number, the rewarded advert kept
// coming only while the player has no hints, rewards stored one by one, and the watch offer's
// path when no advert is ready.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "ads/AdProvider.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"
#include "hints/HintButton.h"
#include "hints/HintController.h"
#include "hints/HintCountManager.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoAdDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "stats/StatsSender.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::hints {
namespace {

TEST(HintCountManagerTest, CountIsStoredAtEveryChangeAndNeverGoesBelowZero) {
    engine::Harness h;
    HintCountManager hints(h.prefs);
    EXPECT_EQ(hints.GetCount(), 0);
    hints.DecreaseOne();
    EXPECT_EQ(hints.GetCount(), 0);
    hints.IncreaseHints(3);
    hints.DecreaseOne();
    EXPECT_EQ(engine::Prefs(h.storage).GetInt("hint_count", -1), 2) << "on disk at once";
    EXPECT_EQ(HintCountManager(h.prefs).GetCount(), 2);
    hints.Zero();
    EXPECT_EQ(engine::Prefs(h.storage).GetInt("hint_count", -1), 0);
}

struct HintsTest : ::testing::Test {
    test::GameScreenFixture f;
    ads::AdProvider& provider = ads::AdProvider::Get();

    std::string ButtonText() const { return f.s->hintButton->countText->text; }
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const stats::StatsEvent& e : stats::StatsSender::Get().QueuedEvents()) {
            names.push_back(e.Name);
        }
        return names;
    }
};

TEST_F(HintsTest, WithoutHintsARewardedAdvertIsAskedForOnceConsentAllows) {
    f.Show();
    EXPECT_EQ(ButtonText(), "0");
    f.root.StepSeconds(1);
    EXPECT_FALSE(provider.RewardedAdIsLoading()) << "no consent yet";
    shell::Gdpr::Get().ChoosePersonalized();
    f.root.StepSeconds(1);
    EXPECT_TRUE(provider.RewardedAdIsLoading());
    EXPECT_FALSE(provider.RewardedAdIsLoaded());
}

TEST_F(HintsTest, WhileHintsAreLeftNoRewardedAdvertIsAskedFor) {
    f.root.gameEngine.hintCountManager->IncreaseHints(2);
    shell::Gdpr::Get().ChoosePersonalized();
    f.Show();
    f.root.StepSeconds(2);
    EXPECT_EQ(ButtonText(), "2");
    EXPECT_FALSE(provider.RewardedAdIsLoading());
}

TEST_F(HintsTest, EachRewardAddsThreeHintsStoredAtOnce) {
    f.Show();
    HintController& hints = *f.s->hintController;
    std::vector<int> stored;
    for (int i = 0; i < 2; ++i) {
        hints.OnRewarded();
        stored.push_back(engine::Prefs(f.root.h.storage).GetInt("hint_count", -1));
    }
    EXPECT_EQ(stored, (std::vector<int>{3, 6}));
    EXPECT_EQ(ButtonText(), "6");
    const std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded_hints"), 2);
}

TEST_F(HintsTest, WatchingWithoutAReadyAdvertExplainsItAndResumesLoading) {
    f.Show();
    f.s->noHintsLeftDialog->Show();
    f.root.StepSeconds(0.5);
    f.Tap(*f.s->noHintsLeftDialog->node()
               .FindChild("Card")
               ->FindChild("WatchButton")
               ->GetComponent<engine::Button>());
    EXPECT_FALSE(f.s->hintController->RewardAdLoadingEnabled());
    f.root.StepUntil([&] { return f.s->noAdDialog->visible; });
    EXPECT_FALSE(f.s->noHintsLeftDialog->visible);
    EXPECT_TRUE(f.s->hintController->RewardAdLoadingEnabled());
    EXPECT_EQ(EventNames().back(), "rewarded_ad_not_ready");
    EXPECT_FALSE(f.s->hintRewardDialog->visible);
    EXPECT_EQ(ButtonText(), "0");
}

}  // namespace
}  // namespace kolbrisk::hints
