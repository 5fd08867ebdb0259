// The sounds of a move on the game screen: each merge, the combo, the advance, the drop of the
// next tiles and a drop stopped by the barrier play through the app's audio.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/AudioSource.h"
#include "game/Barrier.h"
#include "shell/AudioController.h"
#include "support/BoardFixture.h"
#include "support/GameScreenFixture.h"

namespace kolbrisk::game {
namespace {

using test::GameScreenFixture;

const std::vector<std::string> MOVE_SOUNDS{"MergeTiles", "DropTiles", "Block", "Advance", "Combo"};

struct GameSoundsTest : ::testing::Test {
    GameScreenFixture f;
    std::set<std::string> played;
    std::set<float> mergePitches;

    void SetUp() override {
        f.Show();
        f.root.StepSeconds(2.1);
    }

    // Plays one move and notes, frame by frame, every sound that was playing and each pitch
    // the merge sound played at.
    void Move(int x1, int y1, int x2, int y2) {
        for (const std::string& name : MOVE_SOUNDS) {
            f.root.audio.SourceOf(name).Stop();
        }
        f.Drag(x1, y1, x2, y2);
        f.root.StepUntil([this] {
            for (const std::string& name : MOVE_SOUNDS) {
                const engine::AudioSource& source = f.root.audio.SourceOf(name);
                if (source.IsPlaying()) {
                    played.insert(name);
                    if (name == "MergeTiles") {
                        mergePitches.insert(source.Pitch());
                    }
                }
            }
            return f.WaitingForMove();
        });
    }
};

// The swap makes a line of 1s and a line of 5s: two merges in one settling, the second raising
// a 6, the advance number.
TEST_F(GameSoundsTest, MergesComboAdvanceAndDropEachPlay) {
    f.Lay(
        {"......", ".....4", "......", "......", "......", "......", "......", "551...", "115..."});
    Move(2, 0, 2, 1);
    EXPECT_EQ(played, (std::set<std::string>{"MergeTiles", "DropTiles", "Advance", "Combo"}));
    EXPECT_TRUE(mergePitches.count(1.0f)) << "the first merge of the settling";
    EXPECT_TRUE(mergePitches.count(1.1f)) << "the second merge plays higher";
}

TEST_F(GameSoundsTest, ABarrierStopsTheDropWithItsOwnSound) {
    test::LayGame(
        *f.s->gameController,
        {"......", ".....4", "......", "......", "......", "......", "......", "......", "12...."},
        1);
    f.root.h.Step(1);
    Move(0, 0, 1, 0);
    EXPECT_EQ(played, (std::set<std::string>{"Block"}));
    EXPECT_FALSE(f.s->barrier->Up());
}

}  // namespace
}  // namespace kolbrisk::game
