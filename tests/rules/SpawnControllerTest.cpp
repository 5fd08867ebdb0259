// Spawning: the start block, counts per column, redraws, and the draws made from the game's
// random source in their fixed order.
#include <gtest/gtest.h>

#include <numeric>

#include "rules/GameRandom.h"
#include "rules/SpawnController.h"
#include "support/BoardFixture.h"

using kolbrisk::rules::GameRandom;
using kolbrisk::rules::SpawnController;
using kolbrisk::test::BoardFixture;

namespace {

struct SpawnTest : ::testing::Test {
    BoardFixture f;
    SpawnController* spawn = nullptr;
    void SetUp() override {
        spawn = &f.scene.CreateRoot("Spawn").AddComponent<SpawnController>();
        spawn->grid = f.grid;
        spawn->matchFinder = f.matchFinder;
        GameRandom::SetSeed(1);
    }
    void Heights(const std::vector<int>& heights) {
        for (int x = 0; x < 6; ++x) {
            for (int y = 0; y < heights[static_cast<size_t>(x)]; ++y) {
                f.grid->CreateTile(1 + (x + y) % 2 * 7, {float(x), float(y)}, false);
            }
        }
    }
};

TEST_F(SpawnTest, StartBlockHasNoLineAndDrawsColumnByColumn) {
    spawn->GameStarted();
    EXPECT_EQ(f.grid->GetTiles().size(), 24u);
    EXPECT_TRUE(f.matchFinder->Find(f.grid->GetTileArray()).empty());
    for (const auto* tile : f.grid->GetTiles()) {
        EXPECT_GE(tile->number, 1);
        EXPECT_LE(tile->number, 3);
        EXPECT_LT(tile->Y(), 4);
    }
    // Replaying the same draws by hand gives the same block: columns outer, rows inner, drawn
    // again until the block holds no line.
    const std::string spawned = f.Dump();
    f.grid->RemoveAllTiles();
    GameRandom::SetSeed(1);
    do {
        f.grid->RemoveAllTiles();
        for (int i = 0; i < 24; ++i) {
            f.grid->CreateTile(GameRandom::RandomRange(1, 3), {float(i / 4), float(i % 4)}, false);
        }
    } while (!f.matchFinder->Find(f.grid->GetTileArray()).empty());
    const std::string expected = f.Dump();
    EXPECT_EQ(spawned, expected);
}

TEST_F(SpawnTest, FirstStartTileAfterSeedOneIsTwo) {
    GameRandom::SetSeed(1);
    EXPECT_EQ(GameRandom::RandomRange(1, 3), 2);
}

TEST_F(SpawnTest, NewTilesGoToTheLowestColumns) {
    Heights({3, 2, 2, 5, 3, 3});
    spawn->SetNumbers(4, 1, 3);
    const int before = GameRandom::count;
    std::vector<int> counts = spawn->GetNextTilesCountPerColumn();
    EXPECT_EQ(GameRandom::count - before, 6 * 4);  // a key per column for every tile
    // Columns 1 and 2 are lowest and take the first two; then all but column 3 stand at 3.
    EXPECT_GE(counts[1], 1);
    EXPECT_GE(counts[2], 1);
    EXPECT_EQ(counts[3], 0);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 4);
}

TEST_F(SpawnTest, FullColumnOfNewTilesIsPassedOver) {
    Heights({0, 6, 6, 6, 6, 6});
    spawn->SetNumbers(3, 1, 3);
    std::vector<int> counts = spawn->GetNextTilesCountPerColumn();
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), 3);
}

TEST_F(SpawnTest, TooManyNewTilesIsAnError) {
    spawn->SetNumbers(13, 1, 3);
    try {
        spawn->GetNextTilesCountPerColumn();
        FAIL();
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Not enough new tiles created");
    }
}

TEST_F(SpawnTest, NextTilesAvoidLinesAndWaitingTilesStay) {
    // A board where many drawings would line up: rows of 1s and 2s with gaps.
    f.Lay({"12.12.", "21.21."});
    spawn->SetNumbers(4, 1, 2);
    spawn->CreateNextTiles(false);
    EXPECT_FALSE(spawn->NextTilesMatchesAfterDrop());
    int waiting = 0;
    for (const auto* tile : f.grid->GetTiles()) {
        waiting += tile->nextTile ? 1 : 0;
    }
    EXPECT_EQ(waiting, 4);
    const std::string before = f.Dump();
    const int draws = GameRandom::count;
    spawn->CreateNextTiles(false);  // tiles still waiting: nothing new, no draws
    EXPECT_EQ(f.Dump(), before);
    EXPECT_EQ(GameRandom::count, draws);
}

TEST_F(SpawnTest, LoadedTilesAboveTheBoardWait) {
    spawn->LoadGame({{0, 0, 5}, {0, 7, 2}, {3, 8, 4}});
    ASSERT_EQ(f.grid->GetTiles().size(), 3u);
    EXPECT_FALSE(f.At(0, 0)->nextTile);
    EXPECT_TRUE(f.At(0, 7)->nextTile);
    EXPECT_TRUE(f.At(3, 8)->nextTile);
}

}  // namespace
