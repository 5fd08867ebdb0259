// The game core against the turn record made from the game screen's components: every recorded
// game turn for turn, unbroken and restored from the save of every turn.
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "verify/CoreTurnRecord.h"

namespace kolbrisk::verify {
namespace {

TEST(CoreTurnRecordTest, CorePlaysEveryRecordedGameTurnForTurn) {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/tests/data/turn-record.bin",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::optional<std::vector<RecordedGame>> games = ReadTurnRecord(bytes.str());
    ASSERT_TRUE(games);
    ASSERT_GT(games->size(), 1000u);
    for (const RecordedGame& want : *games) {
        const RecordedGame got = RecordThroughCore(want.player, want.seed, want.moves);
        const std::optional<std::string> difference = FirstDifference(want, got);
        ASSERT_FALSE(difference) << *difference;
    }
}

}  // namespace
}  // namespace kolbrisk::verify
