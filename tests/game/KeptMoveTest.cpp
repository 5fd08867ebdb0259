// A played move is kept the moment the core has played it, before the screen shows a frame of
// it: the save of the next turn's start and the player's records, in every save slot; a move
// that ends the game is queued for submission, counted and recorded before its save goes. The
// tutorial keeps nothing, and the first real move after it keeps the tutorial away.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Prefs.h"
#include "engine/Storage.h"
#include "game/GameController.h"
#include "game/GameSaveFileManager.h"
#include "game/GameSaveFileSerializer.h"
#include "game/ScoreController.h"
#include "game/TurnListener.h"
#include "game/TutorialController.h"
#include "scores/PendingScores.h"
#include "protocol/ScoreSubmission.h"
#include "shell/GameEngine.h"
#include "shell/PlayerStats.h"
#include "shell/PrefsManager.h"
#include "support/BoardFixture.h"
#include "support/GameScreenFixture.h"
#include "support/TempFolder.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

// The swap of (2, 0) and (2, 1) lines up three 1s on the bottom row, on a board a save can hold.
const std::vector<std::string> THREE_ONES{"......", "......", "......", "......", "......",
                                          "......", "......", "..1...", "112343"};
// A full board without lines and a next tile over column 0: the swap of (0, 0) and (1, 0) makes
// no line, and the tile then finds no room.
const std::vector<std::string> FULL_BOARD{
    "......", "3.....", "121212", "212121", "121212", "212121", "121212", "212121", "121212",
};

struct Slot {
    const char* name;
    std::string_view fileName;
    void (*show)(GameScreenFixture&);
};
const Slot SLOTS[] = {
    {"normal game", GameSaveFileManager::FILE_NAME, [](GameScreenFixture& f) { f.Show(); }},
    {"daily game", GameSaveFileManager::DAILY_FILE_NAME,
     [](GameScreenFixture& f) { f.Show(424242); }},
    {"challenge", GameSaveFileManager::CHALLENGE_FILE_NAME,
     [](GameScreenFixture& f) { f.ShowChallenge(515151, 900); }},
};

// The game as the core has it, without the play time.
core::GameSave Untimed(core::GameSave save) {
    save.TimeSeconds = 0;
    return save;
}

std::optional<core::GameSave> Saved(const GameScreenFixture& f, std::string_view fileName) {
    const std::optional<std::string> text = f.root.h.storage.Read(fileName);
    return text ? GameSaveFileSerializer::Deserialize(*text) : std::nullopt;
}

TEST(KeptMoveTest, AScoringMoveIsSavedAndRecordedBeforeTheScreenShowsIt) {
    for (const Slot& slot : SLOTS) {
        SCOPED_TRACE(slot.name);
        test::ScreenSetup setup;
        setup.bestScore = 1;
        GameScreenFixture f(setup);
        slot.show(f);
        GameController& game = *f.s->gameController;
        test::LayGame(game, THREE_ONES);
        f.root.h.Step(1);
        ASSERT_FALSE(f.root.h.storage.Exists(slot.fileName)) << "a game of score 0 is saved";

        f.Drag(2, 0, 2, 1);
        ASSERT_TRUE(game.ShowingTurn());
        const core::GameCore& core = game.Core();
        ASSERT_GT(core.Score(), 1);
        EXPECT_LT(f.s->scoreController->ShownScore(), core.Score()) << "the count-up has not begun";
        const std::optional<core::GameSave> saved = Saved(f, slot.fileName);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(Untimed(*saved), Untimed(core.Save())) << "not the next turn's start";
        EXPECT_EQ(saved->TurnsData.size(), 1u);
        shell::PlayerStats stored(f.root.h.prefs);
        EXPECT_EQ(stored.GetBestScore(), core.Score());
        EXPECT_EQ(stored.GetMaxNumber(), core.MaxNumber());

        // Showing the turn to its end writes it again as it was.
        const std::optional<std::string> kept = f.root.h.storage.Read(slot.fileName);
        f.StepUntilWaiting();
        EXPECT_EQ(f.root.h.storage.Read(slot.fileName), kept);
    }
}

// What the game's end looked like to a listener told of it after the score client.
struct EndProbe : TurnListener {
    engine::Storage* storage = nullptr;
    std::string_view fileName;
    bool told = false;
    bool saveThere = false;
    size_t queued = 0;
    int games = 0;

    void GameEnded(const core::GameCore&) override {
        told = true;
        saveThere = storage->Exists(fileName);
        queued = scores::PendingScores(*storage).Size();
        games = engine::Prefs(*storage).GetInt(shell::PrefsManager::GAME_NUMBER);
    }
};

TEST(KeptMoveTest, AGameEndingMoveIsQueuedCountedAndRecordedBeforeItsSaveGoes) {
    for (const Slot& slot : SLOTS) {
        SCOPED_TRACE(slot.name);
        test::ScreenSetup setup;
        setup.bestScore = 1;
        // Nothing listens there: the game stays queued.
        setup.addresses.score =
            "http://127.0.0.1:" + std::to_string(test::TestHttpServer::UnusedPort());
        GameScreenFixture f(setup);
        slot.show(f);
        GameController& game = *f.s->gameController;
        test::LayGame(game, FULL_BOARD, 0, 40);
        f.root.h.Step(1);
        game.SaveGame();
        ASSERT_TRUE(f.root.h.storage.Exists(slot.fileName));
        const int gamesBefore = f.root.gameEngine.playerStats->GetGameNumber();
        EndProbe probe;
        probe.storage = &f.root.h.storage;
        probe.fileName = slot.fileName;
        game.listeners.push_back(&probe);

        f.Drag(0, 0, 1, 0);
        ASSERT_TRUE(game.Core().IsGameOver());
        EXPECT_FALSE(game.IsGameOver()) << "the screen has not shown the end yet";
        ASSERT_TRUE(probe.told);
        EXPECT_EQ(probe.queued, 1u) << "the game is queued first";
        EXPECT_EQ(probe.games, gamesBefore) << "and counted after";
        EXPECT_TRUE(probe.saveThere) << "and the save goes last";

        scores::PendingScores queued(f.root.h.storage);
        ASSERT_EQ(queued.Size(), 1u);
        const std::optional<protocol::ScoreSubmission> body =
            protocol::ScoreSubmission::ReadBody(queued.Newest());
        ASSERT_TRUE(body.has_value());
        EXPECT_EQ(body->seed, game.Seed());
        EXPECT_EQ(body->turns, game.TurnsData());
        EXPECT_EQ(f.root.gameEngine.playerStats->GetGameNumber(), gamesBefore + 1);
        EXPECT_EQ(f.root.gameEngine.playerStats->GetBestScore(), 40);
        EXPECT_FALSE(f.root.h.storage.Exists(slot.fileName));

        // The shown end neither counts nor queues the game again.
        f.root.StepSeconds(3);
        EXPECT_TRUE(game.IsGameOver());
        EXPECT_EQ(f.root.gameEngine.playerStats->GetGameNumber(), gamesBefore + 1);
        EXPECT_EQ(scores::PendingScores(f.root.h.storage).Size(), 1u);
        game.listeners.pop_back();
    }
}

// The tutorial's three scripted moves, each shown to its end, then its play button.
void PlayTheTutorial(GameScreenFixture& f) {
    const int moves[3][4] = {{1, 2, 5, 2}, {2, 2, 2, 0}, {0, 1, 4, 1}};
    for (const auto& m : moves) {
        f.Drag(m[0], m[1], m[2], m[3]);
        f.root.StepUntil([&f] { return !f.s->gameController->ShowingTurn(); });
    }
    f.Tap(*f.s->tutorialController->playButton);
    f.StepUntilWaiting();
}

// A reload is a new fixture on the same data folder, with the records it left.
TEST(KeptMoveTest, AReloadBringsTheTutorialBackUntilTheFirstRealMoveThatScores) {
    const test::TempFolder data;
    test::ScreenSetup fresh;
    fresh.dataFolder = data.Path();
    fresh.bestScore = 0;
    {
        GameScreenFixture f(fresh);
        f.Show();
        ASSERT_TRUE(f.s->tutorialController->tutorialEnabled);
        f.Drag(1, 2, 5, 2);
        f.root.StepSeconds(0.3);  // closed during the tutorial move's cascade
    }
    test::ScreenSetup reload = fresh;
    reload.bestScore = std::nullopt;
    {
        GameScreenFixture f(reload);
        f.Show();
        ASSERT_TRUE(f.s->tutorialController->tutorialEnabled) << "the tutorial did not come back";
        PlayTheTutorial(f);
        ASSERT_FALSE(f.s->tutorialController->tutorialEnabled);
        test::LayGame(*f.s->gameController, THREE_ONES);
        f.root.h.Step(1);
        f.Drag(2, 0, 2, 1);
        f.root.StepSeconds(0.3);  // closed during the first real move's cascade
        ASSERT_TRUE(f.s->gameController->ShowingTurn());
    }
    GameScreenFixture f(reload);
    f.Show();
    EXPECT_FALSE(f.s->tutorialController->tutorialEnabled) << "the tutorial came back";
    EXPECT_EQ(f.s->gameController->TurnsData().size(), 1u) << "the real move was lost";
    EXPECT_GT(f.root.gameEngine.playerStats->GetBestScore(), 0);
}

}  // namespace
}  // namespace kolbrisk::game
