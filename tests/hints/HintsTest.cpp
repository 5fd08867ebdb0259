// The hint count across runs and its bounds, the button's number, a hint's swap shown until the
// player moves and the move recorded as any other, the no-hints-left offer, the rewarded advert
// kept coming only while the player has no hints, rewards stored one by one, a rewarded card
// watched or skipped, and the watch offer's path when no advert is ready.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/AdSdk.h"
#include "ads/HouseInterstitial.h"
#include "engine/Button.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Text.h"
#include "engine/headless/Harness.h"
#include "game/GameController.h"
#include "game/TutorialController.h"
#include "game/TutorialFinger.h"
#include "hints/HintButton.h"
#include "hints/HintController.h"
#include "hints/HintRewardDialog.h"
#include "hints/NoAdDialog.h"
#include "hints/NoHintsLeftDialog.h"
#include "rules/MoveController.h"
#include "scenes/GameScene.h"
#include "shell/GameEngine.h"
#include "shell/Gdpr.h"
#include "shell/HintCountManager.h"
#include "stats/StatsSender.h"
#include "support/GameScreenFixture.h"
#include "support/InterfaceTaps.h"

namespace kolbrisk::hints {
namespace {

using shell::HintCountManager;

TEST(HintCountManagerTest, CountIsStoredAtEveryChangeAndNeverGoesBelowZero) {
    engine::Harness h;
    HintCountManager hints(h.prefs);
    EXPECT_EQ(hints.GetCount(), 3) << "a new player's hints";
    hints.Zero();
    // A decrease at zero must leave no debt behind. If it stored -1, the increase by 3 and
    // decrease by 1 below would end at 1 instead of 2.
    hints.DecreaseOne();
    EXPECT_EQ(hints.GetCount(), 0);
    hints.IncreaseHints(3);
    hints.DecreaseOne();
    // A second Prefs over the same storage sees only what has been written out, not what h.prefs
    // holds in memory. The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Prefs(h.storage).GetInt("hint_count", -1), 2) << "on disk at once";
    EXPECT_EQ(HintCountManager(h.prefs).GetCount(), 2);
    hints.Zero();
    EXPECT_EQ(engine::Prefs(h.storage).GetInt("hint_count", -1), 0);
}

// Each test gets its own game screen, while the advert provider, the SDK, the consent and the
// stats queue are reached through Get(). The hint count belongs to the game engine rather than the
// screen, so tests can set it before f.Show() and have the screen open with it.
struct HintsTest : ::testing::Test {
    test::GameScreenFixture f;
    ads::AdProvider& provider = ads::AdProvider::Get();

    std::string ButtonText() const { return f.s->hintButton->countText->text; }
    HintCountManager& Count() const { return *f.root.gameEngine.hintCountManager; }
    // Reads through a new Prefs, so it gives the count as saved, or -1 if none was ever saved.
    int StoredCount() { return engine::Prefs(f.root.h.storage).GetInt("hint_count", -1); }
    const engine::Button& HintButtonControl() const {
        return *f.s->hintButton->node().GetComponent<engine::Button>();
    }
    // The dialog must have a "Card" child, which in turn holds a child of this name with a Button;
    // the lookups are not checked for null.
    const engine::Button& CardButton(shell::BaseDialog& dialog, const char* name) const {
        return *dialog.node().FindChild("Card")->FindChild(name)->GetComponent<engine::Button>();
    }
    // Returns void because the ASSERT macros inside it leave the function with a plain return. A
    // failed one ends only this helper, so the tests calling it do nothing afterwards.
    void WatchTheRewardedCard(bool toTheEnd);
    // The cells under the hint's two frames.
    std::set<std::pair<int, int>> MarkedCells() const {
        // The hint borrows the tutorial's two tile frames. Hidden frames are left out, so an empty
        // set means no hint is shown, and a set makes it irrelevant which frame lies on which
        // tile. Positions are floats and are rounded to the nearest cell.
        std::set<std::pair<int, int>> cells;
        for (const engine::Node* marker :
             {f.s->tutorialController->tutorialTile1, f.s->tutorialController->tutorialTile2}) {
            if (marker->ActiveInHierarchy()) {
                cells.insert({static_cast<int>(std::lround(marker->localPosition.x)),
                              static_cast<int>(std::lround(marker->localPosition.y))});
            }
        }
        return cells;
    }
    // Names come in queue order, so back() is the latest event and std::count shows whether one
    // was sent twice.
    std::vector<std::string> EventNames() const {
        std::vector<std::string> names;
        for (const stats::StatsEvent& e : stats::StatsSender::Get().QueuedEvents()) {
            names.push_back(e.Name);
        }
        return names;
    }
};

TEST_F(HintsTest, WithoutHintsARewardedAdvertIsAskedForOnceConsentAllows) {
    // Zeroed before the screen opens, so that lack of consent is the only thing holding the
    // request back in the first second.
    Count().Zero();
    f.Show();
    EXPECT_EQ(ButtonText(), "0");
    f.root.StepSeconds(1);
    EXPECT_FALSE(provider.RewardedAdIsLoading()) << "no consent yet";
    EXPECT_TRUE(ads::AdSdk::Get().Requests().empty());
    shell::Gdpr::Get().ChoosePersonalized();
    // Waiting for the SDK alone would not do: frames must also run for the provider to take up the
    // answer.
    f.root.StepUntil([&] {
        ads::AdSdk::Get().WaitUntilIdle();  // the answer comes from the SDK's thread
        return provider.RewardedAdIsLoaded();
    });
    EXPECT_FALSE(provider.RewardedAdIsLoading());
    EXPECT_FALSE(ads::AdSdk::Get().Requests().empty());
}

TEST_F(HintsTest, WhileHintsAreLeftNoRewardedAdvertIsAskedFor) {
    Count().Zero();
    Count().IncreaseHints(2);
    // With consent given, the two hints left are the only reason for no request.
    shell::Gdpr::Get().ChoosePersonalized();
    f.Show();
    f.root.StepSeconds(2);
    EXPECT_EQ(ButtonText(), "2");
    EXPECT_FALSE(provider.RewardedAdIsLoading());
}

TEST_F(HintsTest, EachRewardAddsThreeHintsStoredAtOnce) {
    Count().Zero();
    f.Show();
    HintController& hints = *f.s->hintController;
    std::vector<int> stored;
    for (int i = 0; i < 2; ++i) {
        // Called directly, without an advert, to test the reward on its own. Reading the storage
        // after each call shows 3 and then 6; a count saved only at the end would not give that
        // sequence.
        hints.OnRewarded();
        stored.push_back(engine::Prefs(f.root.h.storage).GetInt("hint_count", -1));
    }
    EXPECT_EQ(stored, (std::vector<int>{3, 6}));
    EXPECT_EQ(ButtonText(), "6");
    const std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded_hints"), 2);
}

TEST_F(HintsTest, WatchingWithoutAReadyAdvertExplainsItAndResumesLoading) {
    Count().Zero();
    f.Show();
    f.s->noHintsLeftDialog->Show();
    f.root.StepSeconds(0.5);
    f.Tap(*f.s->noHintsLeftDialog->node()
               .FindChild("Card")
               ->FindChild("WatchButton")
               ->GetComponent<engine::Button>());
    // Loading is off straight after the tap and back on by the time the explanation shows, so both
    // states are checked, one on each side of the wait. No consent was given in this test, so no
    // advert can have become ready.
    EXPECT_FALSE(f.s->hintController->RewardAdLoadingEnabled());
    f.root.StepUntil([&] { return f.s->noAdDialog->visible; });
    EXPECT_FALSE(f.s->noHintsLeftDialog->visible);
    EXPECT_TRUE(f.s->hintController->RewardAdLoadingEnabled());
    // The latest event tells this path from a watched advert, which would send "rewarded_hints".
    EXPECT_EQ(EventNames().back(), "rewarded_ad_not_ready");
    EXPECT_FALSE(f.s->hintRewardDialog->visible);
    EXPECT_EQ(ButtonText(), "0");
}

// One swap merges: the 1 above the 3 dropped into the row of 1s. Every other swap leaves the
// board as high and as full.
const std::vector<std::string> ONE_MERGE = {"......", "......", "......", "......", "......",
                                            "......", "......", "..1...", "113456"};

TEST_F(HintsTest, AHintSpendsOneAndFramesTheBestSwapUntilThePlayerMoves) {
    f.Show();
    f.Lay(ONE_MERGE);
    ASSERT_TRUE(f.WaitingForMove());
    EXPECT_EQ(ButtonText(), "3");
    const std::vector<core::TurnData> movesBefore = f.s->gameController->TurnsData();

    f.Tap(HintButtonControl());
    EXPECT_EQ(ButtonText(), "2");
    EXPECT_EQ(StoredCount(), 2);
    EXPECT_EQ(MarkedCells(), (std::set<std::pair<int, int>>{{2, 0}, {2, 1}}));
    EXPECT_TRUE(f.s->tutorialFinger->node().ActiveSelf());
    const engine::Vec3 from = f.s->tutorialFinger->PositionStart();
    const engine::Vec3 to = f.s->tutorialFinger->PositionEnd();
    const std::set<std::pair<int, int>> path{{int(from.x), int(from.y)}, {int(to.x), int(to.y)}};
    EXPECT_EQ(path, MarkedCells()) << "the finger drags from one framed tile to the other";
    EXPECT_EQ(f.s->gameController->TurnsData(), movesBefore) << "asking records nothing";
    EXPECT_FALSE(HintButtonControl().interactable) << "a second press would only pay again";
    f.Tap(HintButtonControl());
    EXPECT_EQ(StoredCount(), 2);

    // Picked up and put back: the hint stays.
    f.Drag(2, 0, 2, 0);
    f.root.StepSeconds(0.5);
    EXPECT_EQ(MarkedCells().size(), 2u);
    EXPECT_TRUE(f.s->tutorialFinger->node().ActiveSelf());

    f.Drag(2, 1, 2, 0);
    EXPECT_TRUE(MarkedCells().empty());
    EXPECT_FALSE(f.s->tutorialFinger->node().ActiveSelf());
    f.StepUntilWaiting();
    const std::vector<core::TurnData>& moves = f.s->gameController->TurnsData();
    ASSERT_EQ(moves.size(), movesBefore.size() + 1);
    EXPECT_EQ(moves.back().Tile1Idx, 2 + 1 * 6);
    EXPECT_EQ(moves.back().Tile2Idx, 2);
    EXPECT_GT(moves.back().Score, 0) << "an ordinary move with its score";
    f.root.h.Step(1);
    EXPECT_TRUE(HintButtonControl().interactable);
    EXPECT_EQ(ButtonText(), "2");
}

TEST_F(HintsTest, AnotherMoveEndsTheHintAndNewBoardsDropIt) {
    f.Show();
    f.Lay(ONE_MERGE);
    f.Tap(HintButtonControl());
    ASSERT_EQ(MarkedCells().size(), 2u);
    // Swaps the 4 and the 5, neither of them hinted: any move ends the hint, not just the
    // suggested one.
    f.Drag(3, 0, 4, 0);
    EXPECT_TRUE(MarkedCells().empty());
    f.StepUntilWaiting();

    f.Lay(ONE_MERGE);
    f.Tap(HintButtonControl());
    ASSERT_EQ(MarkedCells().size(), 2u);
    f.Lay(ONE_MERGE);  // the hinted tiles are gone
    // A new board is noticed in the next frame, unlike a move, which clears the frames at the
    // drop.
    f.root.h.Step(1);
    EXPECT_TRUE(MarkedCells().empty());
    // Two hints were spent from the starting three. Dropping a hint with its board gives nothing
    // back.
    EXPECT_EQ(ButtonText(), "1");
}

TEST_F(HintsTest, WithNoHintsLeftThePressOffersTheVideoAndSpendsNothing) {
    Count().Zero();
    f.Show();
    f.Lay(ONE_MERGE);
    f.Tap(HintButtonControl());
    // Time for the offer to open. The stored 0 below also shows that the press did not try to take
    // a hint.
    f.root.StepSeconds(0.5);
    EXPECT_TRUE(f.s->noHintsLeftDialog->visible);
    EXPECT_TRUE(MarkedCells().empty());
    EXPECT_EQ(StoredCount(), 0);
}

TEST_F(HintsTest, TheButtonCannotBePressedWhileAMovePlays) {
    f.Show();
    f.Lay(ONE_MERGE);
    f.Drag(2, 1, 2, 0);
    // Makes sure the move is still playing; otherwise the disabled button below would prove
    // nothing.
    ASSERT_TRUE(f.s->moveController->blocked);
    f.root.h.Step(1);
    EXPECT_FALSE(HintButtonControl().interactable);
    f.Tap(HintButtonControl());
    // The count on the button is still the starting 3, so the tap during the move spent nothing.
    EXPECT_EQ(ButtonText(), "3");
    f.StepUntilWaiting();
    f.root.h.Step(1);  // the button follows the board's state a frame later
    EXPECT_TRUE(HintButtonControl().interactable);
}

// The rewarded card watched to its end earns three hints, stored at once, and the thanks; a
// tap skips it and earns nothing. Either way play goes on afterwards.
void HintsTest::WatchTheRewardedCard(bool toTheEnd) {
    // The count must be zero for two reasons: a rewarded advert is loaded only then, and only then
    // does the hint button open the offer instead of giving a hint.
    Count().Zero();
    shell::Gdpr::Get().ChoosePersonalized();
    f.Show();
    f.root.StepUntil([&] {
        ads::AdSdk::Get().WaitUntilIdle();  // the answer comes from the SDK's thread
        return provider.RewardedAdIsLoaded();
    });
    f.Tap(HintButtonControl());
    f.root.StepSeconds(0.5);
    ASSERT_TRUE(f.s->noHintsLeftDialog->visible);
    f.Tap(CardButton(*f.s->noHintsLeftDialog, "WatchButton"));
    ads::HouseInterstitial& card = *ads::AdSdk::Get().houseRewarded;
    // The card does not have to be up in the same frame as the tap. Once it is, the game behind it
    // must be blocked.
    f.root.StepUntil([&] { return card.IsShowing(); });
    EXPECT_TRUE(f.root.gameEngine.GamePlayBlocked);
    if (toTheEnd) {
        // The extra 0.1 s takes the clock just past the moment when the card closes by itself.
        f.root.StepSeconds(card.closeAfterSeconds + 0.1);
    } else {
        test::Tap(f.root.h, *card.node().FindChild("Screen"));
    }
    EXPECT_FALSE(card.IsShowing());
    // The card's result passes through the SDK, so its work is finished first and then half a
    // second of frames lets the game act on it and open the thanks.
    ads::AdSdk::Get().WaitUntilIdle();
    f.root.StepSeconds(0.5);
    EXPECT_EQ(f.s->hintRewardDialog->visible, toTheEnd);
    EXPECT_EQ(StoredCount(), toTheEnd ? 3 : 0);
    EXPECT_EQ(ButtonText(), toTheEnd ? "3" : "0");
    const std::vector<std::string> events = EventNames();
    EXPECT_EQ(std::count(events.begin(), events.end(), "rewarded_hints"), toTheEnd ? 1 : 0);
    // Sent once in both cases, so this event does not show that hints were earned; only
    // "rewarded_hints" does.
    EXPECT_EQ(std::count(events.begin(), events.end(), "ad_rewarded"), 1);
    // The thanks appear only after a full watch and must be closed before play can go on. After a
    // skip there is nothing to close.
    if (toTheEnd) {
        f.Tap(CardButton(*f.s->hintRewardDialog, "OkButton"));
        f.root.StepSeconds(0.5);
    }
    EXPECT_FALSE(f.root.gameEngine.GamePlayBlocked);
}

TEST_F(HintsTest, ARewardedCardWatchedToTheEndAddsThreeHintsStoredAtOnce) {
    WatchTheRewardedCard(true);
}

TEST_F(HintsTest, ASkippedRewardedCardAddsNothing) {
    WatchTheRewardedCard(false);
}

}  // namespace
}  // namespace kolbrisk::hints
