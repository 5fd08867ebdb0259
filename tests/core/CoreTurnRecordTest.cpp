// The game core against the turn record made from the game screen's components: every recorded
// game turn for turn, unbroken and restored from the save of every turn.

#include <gtest/gtest.h>

#include "verify/CoreTurnRecord.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::verify {
namespace {

TEST(CoreTurnRecordTest, CorePlaysEveryRecordedGameTurnForTurn) {
    const std::vector<RecordedGame> games = test::TurnRecordGames();
    ASSERT_GT(games.size(), 1000u);
    for (const RecordedGame& want : games) {
        const RecordedGame got = RecordThroughCore(want.player, want.seed, want.moves);
        const std::optional<std::string> difference = FirstDifference(want, got);
        ASSERT_FALSE(difference) << *difference;
    }
}

}  // namespace
}  // namespace kolbrisk::verify
