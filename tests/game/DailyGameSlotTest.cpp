// The daily game and the challenge by link on the game screen: played on the day's seed, saved in its own slot so that a
// daily game and a normal game both wait and each resumes as it was, and restarted on the same
// seed as often as the player likes.
#include <gtest/gtest.h>

#include "engine/Storage.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "rules/Grid.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

constexpr int32_t DAILY_SEED = 424242;
constexpr int32_t NORMAL_SEED = 515151;

struct DailyGameSlotTest : ::testing::Test {
    GameScreenFixture f;

    std::optional<core::GameSave> Saved(std::string_view slot) const {
        const std::optional<std::string> text = f.root.h.storage.Read(slot);
        return text ? GameSaveFileSerializer::Deserialize(*text) : std::nullopt;
    }
    // Swaps bottom tiles until a move scores: only a game with a score is saved.
    void PlayUntilSaved(std::string_view slot) {
        for (int attempt = 0; attempt < 60 && !f.root.h.storage.Exists(slot); ++attempt) {
            f.StepUntilWaiting();
            ASSERT_FALSE(f.s->gameController->IsGameOver());
            const int x = attempt % 6;
            if (attempt % 2 == 0) {
                f.Drag(x, 0, x, 1);
            } else {
                f.Drag(x, 0, (x + 1) % 6, 0);
            }
        }
        f.StepUntilWaiting();
        ASSERT_TRUE(f.root.h.storage.Exists(slot)) << "no move scored";
    }
};

TEST_F(DailyGameSlotTest, ADailyAndANormalGameWaitSideBySideAndEachResumes) {
    f.Show(DAILY_SEED);
    EXPECT_EQ(f.s->gameController->Seed(), DAILY_SEED);
    PlayUntilSaved(GameSaveFileManager::DAILY_FILE_NAME);
    const std::optional<core::GameSave> daily = Saved(GameSaveFileManager::DAILY_FILE_NAME);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->Seed, DAILY_SEED);
    EXPECT_FALSE(f.root.h.storage.Exists(GameSaveFileManager::FILE_NAME));

    f.ShowMenu();
    f.Show();
    EXPECT_NE(f.s->gameController->Seed(), DAILY_SEED);
    // A normal game's seed is drawn at random: start one of a fixed seed, as a restart does.
    f.s->grid->RemoveAllTiles();
    f.s->gameController->StartNewGame(NORMAL_SEED);
    const int32_t normalSeed = f.s->gameController->Seed();
    ASSERT_EQ(normalSeed, NORMAL_SEED);
    PlayUntilSaved(GameSaveFileManager::FILE_NAME);
    const std::optional<core::GameSave> normal = Saved(GameSaveFileManager::FILE_NAME);
    ASSERT_TRUE(normal);
    EXPECT_EQ(Saved(GameSaveFileManager::DAILY_FILE_NAME), daily);  // untouched by the other

    f.ShowMenu();
    f.Show(DAILY_SEED);
    EXPECT_EQ(f.s->gameController->Seed(), DAILY_SEED);
    EXPECT_EQ(f.s->gameController->TurnsData(), daily->TurnsData);

    f.ShowMenu();
    f.Show();
    EXPECT_EQ(f.s->gameController->Seed(), normalSeed);
    EXPECT_EQ(f.s->gameController->TurnsData(), normal->TurnsData);
}

TEST_F(DailyGameSlotTest, AnEarlierDaysWaitingGameGivesWayAndRestartsKeepTheDaysSeed) {
    f.Show(DAILY_SEED - 1);  // yesterday's daily game, left waiting
    PlayUntilSaved(GameSaveFileManager::DAILY_FILE_NAME);
    f.ShowMenu();

    f.Show(DAILY_SEED);
    GameController& game = *f.s->gameController;
    EXPECT_EQ(game.Seed(), DAILY_SEED);
    EXPECT_TRUE(game.TurnsData().empty());
    game.StartNewGame();  // what both restarts do
    EXPECT_EQ(game.Seed(), DAILY_SEED);
}

// A challenge plays the shared game's seed in a slot of its own, so accepting one never
// overwrites a waiting normal or daily game.
TEST_F(DailyGameSlotTest, AChallengePlaysTheSharedSeedInItsOwnSlot) {
    f.Show(DAILY_SEED);
    PlayUntilSaved(GameSaveFileManager::DAILY_FILE_NAME);
    const std::optional<core::GameSave> daily = Saved(GameSaveFileManager::DAILY_FILE_NAME);
    f.ShowMenu();

    f.ShowChallenge(31337, 5000);
    GameController& game = *f.s->gameController;
    EXPECT_EQ(game.Seed(), 31337);
    EXPECT_EQ(game.ScoreToBeat(), 5000);
    EXPECT_FALSE(game.DailySeed());
    PlayUntilSaved(GameSaveFileManager::CHALLENGE_FILE_NAME);
    EXPECT_EQ(Saved(GameSaveFileManager::CHALLENGE_FILE_NAME)->Seed, 31337);
    EXPECT_EQ(Saved(GameSaveFileManager::DAILY_FILE_NAME), daily);
    EXPECT_FALSE(f.root.h.storage.Exists(GameSaveFileManager::FILE_NAME));

    f.ShowMenu();
    f.Show();
    EXPECT_FALSE(f.s->gameController->ScoreToBeat()) << "a normal game has nothing to beat";
}

}  // namespace
}  // namespace kolbrisk::game
