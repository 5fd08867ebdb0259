// Spawning as shown: the core's start block, restored and next tiles brought onto the screen in
// the order the core made them, waiting tiles above the board.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameCore.h"
#include "core/LineFinder.h"
#include "core/Random.h"
#include "rules/SpawnController.h"
#include "support/BoardFixture.h"

using kolbrisk::core::GameCore;
using kolbrisk::rules::SpawnController;
using kolbrisk::test::BoardFixture;

namespace {

struct SpawnTest : ::testing::Test {
    BoardFixture f;
    SpawnController* spawn = nullptr;
    GameCore game;
    void SetUp() override {
        spawn = &f.scene.CreateRoot("Spawn").AddComponent<SpawnController>();
        spawn->grid = f.grid;
    }
};

// The start block is the core's: columns outer, rows inner, drawn again until it holds no line.
TEST_F(SpawnTest, StartBlockIsTheCoresDrawnColumnByColumnWithoutALine) {
    game.NewGame(1);
    spawn->GameStarted(game.Cells());
    EXPECT_EQ(f.grid->GetTiles().size(), 24u) << "the next tiles come with the first turn";
    kolbrisk::core::Random random;
    random.SetSeed(1);
    std::vector<int> numbers(static_cast<size_t>(6 * 9), 0);
    do {
        for (int i = 0; i < 24; ++i) {
            numbers[static_cast<size_t>(i / 4 + (i % 4) * 6)] = random.Range(1, 3);
        }
    } while (kolbrisk::core::LineFinder::AnyLine(numbers, 6, 7));
    for (const kolbrisk::rules::Tile* tile : f.grid->GetTiles()) {
        EXPECT_EQ(tile->number, numbers[static_cast<size_t>(tile->X() + tile->Y() * 6)]);
        EXPECT_EQ(tile->id, game.Cells()[tile->X() + tile->Y() * 6].id);
        EXPECT_FALSE(tile->nextTile);
    }
    // Created in the core's order of making, which the solver reads the board in.
    for (size_t i = 1; i < f.grid->GetTiles().size(); ++i) {
        EXPECT_LT(f.grid->GetTiles()[i - 1]->id, f.grid->GetTiles()[i]->id);
    }
}

TEST_F(SpawnTest, NextTilesOfTheTurnWaitAboveTheBoard) {
    game.NewGame(1);
    spawn->GameStarted(game.Cells());
    for (const kolbrisk::core::TurnEvent& e : game.LastTurn().events) {
        if (e.type == kolbrisk::core::TurnEventType::NextTiles) {
            spawn->CreateNextTiles(
                std::span<const kolbrisk::core::EventTile>(game.LastTurn().tiles)
                    .subspan(e.first, e.count),
                false);
        }
    }
    int waiting = 0;
    for (int i = 0; i < game.Cells().Cells(); ++i) {
        if (game.Cells()[i].waiting) {
            ++waiting;
            const kolbrisk::rules::Tile* tile = f.grid->FindTile(game.Cells()[i].id);
            ASSERT_NE(tile, nullptr);
            EXPECT_TRUE(tile->nextTile);
            EXPECT_EQ(tile->number, game.Cells()[i].number);
            EXPECT_EQ(tile->X() + tile->Y() * 6, i);
        }
    }
    EXPECT_EQ(waiting, 4);
    EXPECT_EQ(f.grid->GetTiles().size(), 28u);
}

TEST_F(SpawnTest, RestoredTilesAboveTheBoardWait) {
    kolbrisk::core::GameSave save;
    save.Seed = 1;
    save.RandomState = kolbrisk::core::Random::SeedState(1);
    save.Tiles = {{0, 0, 5}, {0, 7, 2}, {3, 8, 4}};
    game.Restore(save);
    spawn->LoadGame(game.Cells());
    ASSERT_EQ(f.grid->GetTiles().size(), 3u);
    EXPECT_FALSE(f.At(0, 0)->nextTile);
    EXPECT_TRUE(f.At(0, 7)->nextTile);
    EXPECT_TRUE(f.At(3, 8)->nextTile);
    EXPECT_EQ(f.At(3, 8)->number, 4);
}

}  // namespace
