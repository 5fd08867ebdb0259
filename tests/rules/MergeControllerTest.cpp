// A move's rules through the whole scene: which tile is raised, what merges in which order,
// when the next tiles drop, and when the move ends the game.
#include <gtest/gtest.h>

#include "game/Barrier.h"
#include "game/GameController.h"
#include "rules/Grid.h"
#include "support/SceneFixture.h"

using kolbrisk::test::SceneFixture;
using Merges = std::vector<std::pair<int, int>>;

namespace {

// Plays one swap on a laid-out scene and checks the merges, the tiles left on the board and
// whether the game has ended. With builds the full board, and Play must return std::nullopt before
// a test looks at any result. Each entry of sequences lists the merges of one settling sequence in
// order, as pairs of group size and merged number, so {3, 4} is three 4s. The next tiles drop
// between the first sequence and the second.
const std::vector<std::string> EMPTY_NEXT = {"......", "......"};

// Rows run from the top down: the waiting rows, blank rows until the board has seven, then the
// given rows. The last string is therefore row 0, and a board of one row gets six blanks above it.
std::vector<std::string> With(std::vector<std::string> next, std::vector<std::string> board) {
    std::vector<std::string> rows = std::move(next);
    for (size_t i = board.size(); i < 7; ++i) {
        rows.push_back("......");
    }
    rows.insert(rows.end(), board.begin(), board.end());
    return rows;
}

TEST(MergeController, SwappedTileAtTheLineEndIsRaised) {
    SceneFixture f;
    // The swap turns the row into 444213. The 4 that moved to (2, 0) becomes the 5, though a row
    // of three without a preferred tile keeps its middle.
    f.Lay(With(EMPTY_NEXT, {"442413"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(3, 0), SceneFixture::Index(2, 0)), std::nullopt);
    // Each row takes seven characters, six cells and a line break, so 6 * 7 skips to row 0.
    EXPECT_EQ(f.BoardRows().substr(6 * 7), "..5213\n");
    ASSERT_FALSE(f.sequences.empty());
    EXPECT_EQ(f.sequences.front(), (Merges{{3, 4}}));
}

TEST(MergeController, LineOfFiveRaisesByOneOnly) {
    SceneFixture f;
    // The swap brings the 2 up from (3, 0) and makes row 1 22222. The result is a 3, the same step
    // up as from a line of three.
    f.Lay(With(EMPTY_NEXT, {"22232.", "314251"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(3, 1), SceneFixture::Index(3, 0)), std::nullopt);
    EXPECT_EQ(f.sequences.front(), (Merges{{5, 2}}));
    auto* raised = f.s.grid->GetTile({3, 1});
    ASSERT_NE(raised, nullptr);
    EXPECT_EQ(raised->number, 3);
    EXPECT_EQ(f.BoardRows().substr(5 * 7), "...3..\n314351\n");
}

TEST(MergeController, LowerNumberMergesFirstWithinOnePass) {
    SceneFixture f;
    // One swap completes a line of 3s (row 1) and a line of 5s (row 0).
    f.Lay(With(EMPTY_NEXT, {"335121", "553212"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(2, 1), SceneFixture::Index(2, 0)), std::nullopt);
    ASSERT_FALSE(f.sequences.empty());
    // Only the first two merges are fixed. Further ones may follow in the same sequence.
    ASSERT_GE(f.sequences.front().size(), 2u);
    EXPECT_EQ(f.sequences.front()[0], (std::pair<int, int>{3, 3}));
    EXPECT_EQ(f.sequences.front()[1], (std::pair<int, int>{3, 5}));
}

TEST(MergeController, SwapWithoutLineStillDropsTheNextTiles) {
    SceneFixture f;
    // The swap gives 213123, which has no line. Column 0 holds one tile, so the waiting 7 must
    // land on row 1.
    f.Lay(With({"......", "7....."}, {"123123"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(0, 0), SceneFixture::Index(1, 0)), std::nullopt);
    EXPECT_EQ(f.sequences.size(), 2u);  // both settling sequences ran
    auto* dropped = f.s.grid->GetTile({0, 1});
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(dropped->number, 7);
    EXPECT_FALSE(dropped->nextTile);
    EXPECT_EQ(f.game.Turns().back().Score, 0);
}

TEST(MergeController, NextTileWithoutRoomEndsTheGameBeforeTheSecondSequence) {
    SceneFixture f;
    // Alternating 1s and 2s fill all seven rows of column 0 without a match, and the swap gives
    // 153135, also without a line. The 7 above finds no room.
    f.Lay(With({"......", "7....."},
               {"1.....", "2.....", "1.....", "2.....", "1.....", "2.....", "135135"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(1, 0), SceneFixture::Index(2, 0)), std::nullopt);
    EXPECT_TRUE(f.game.IsGameOver());
    EXPECT_EQ(f.sequences.size(), 1u);
}

TEST(MergeController, StandingBarrierBlocksTheDropAndIsUsedUp) {
    SceneFixture f;
    f.Lay(With({"......", "7....."}, {"123123"}), 1);
    ASSERT_TRUE(f.s.barrier->Up());
    ASSERT_EQ(f.s.gameController->Core().Barriers(), 1);
    ASSERT_EQ(f.game.Play(SceneFixture::Index(0, 0), SceneFixture::Index(1, 0)), std::nullopt);
    EXPECT_FALSE(f.s.barrier->Up());
    EXPECT_EQ(f.s.gameController->Core().Barriers(), 0);
    auto* waiting = f.s.grid->GetTile({0, 7});
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(waiting->nextTile);
    EXPECT_FALSE(f.game.IsGameOver());
}

TEST(MergeController, ChainFromTheRaisedTileMergesBeforeAnythingFalls) {
    SceneFixture f;
    // Swapping (3,0) and (2,0) makes 222 in row 0; its raised 3 at (2,0) completes 333 in
    // column 2 at once.
    f.Lay(With(EMPTY_NEXT, {"..3...", "..3...", "221214"}));
    ASSERT_EQ(f.game.Play(SceneFixture::Index(3, 0), SceneFixture::Index(2, 0)), std::nullopt);
    // Both merges are in the first sequence. The 3s in rows 1 and 2 have no third until the 2s
    // have been merged.
    EXPECT_EQ(f.sequences.front(), (Merges{{3, 2}, {3, 3}}));
}

}  // namespace
