// The game screen's components against the turn record kept in the repository: a spread of its
// games replayed, unbroken and restored at every turn. `make sameness` replays all of them.

#include <gtest/gtest.h>

#include "verify/TurnRecord.h"
#include "scenes/SceneTurnRecord.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::test {
namespace {

// Sameness is the Release run's to show with 300 games; under the sanitizers, which look for
// memory faults at several times the cost, a smaller spread of the same record does.
#if defined(__SANITIZE_ADDRESS__)
constexpr size_t SHORT_FORM_GAMES = 60;
#else
constexpr size_t SHORT_FORM_GAMES = 300;
#endif

std::vector<verify::RecordedGame> ReadRecord() {
    return test::TurnRecordGames();
}

// Every turn, unbroken and restored, the screen must also show exactly what its core holds.
TEST(TurnRecordTest, ScreenReplaysASpreadOfTheRecordTurnForTurn) {
    const std::vector<verify::RecordedGame> games = ReadRecord();
    ASSERT_GT(games.size(), SHORT_FORM_GAMES);
    for (size_t i = 0; i < SHORT_FORM_GAMES; ++i) {
        const verify::RecordedGame& want = games[i * games.size() / SHORT_FORM_GAMES];
        scenes::RecordCoverage coverage;
        const verify::RecordedGame got =
            scenes::RecordThroughScene(want.player, want.seed, want.moves, {}, &coverage);
        ASSERT_EQ(coverage.screenDifferences, 0) << "seed " << want.seed;
        const std::optional<std::string> difference = verify::FirstDifference(want, got);
        ASSERT_FALSE(difference) << *difference;
    }
}

// The player's "Fast animations" only shortens the waits: every turn comes out the same.
TEST(TurnRecordTest, FastAnimationsGiveTheSameTurns) {
    const std::vector<verify::RecordedGame> games = ReadRecord();
    constexpr size_t GAMES = 40;
    ASSERT_GT(games.size(), GAMES);
    for (size_t i = 0; i < GAMES; ++i) {
        const verify::RecordedGame& want = games[i * games.size() / GAMES];
        scenes::RecordCoverage coverage;
        const verify::RecordedGame got = scenes::RecordThroughScene(want.player, want.seed,
                                                                  want.moves, {}, &coverage, true);
        ASSERT_EQ(coverage.screenDifferences, 0) << "seed " << want.seed;
        const std::optional<std::string> difference = verify::FirstDifference(want, got);
        ASSERT_FALSE(difference) << *difference;
    }
}

TEST(TurnRecordTest, ReadingRefusesACutRecord) {
    const verify::RecordedGame game{3, -7, {{1, 2}}, {10, 20}, {0}};
    const std::string bytes = verify::WriteTurnRecord({game});
    EXPECT_EQ(verify::ReadTurnRecord(bytes), std::vector<verify::RecordedGame>{game});
    EXPECT_FALSE(verify::ReadTurnRecord(bytes.substr(0, bytes.size() - 1)));
    EXPECT_FALSE(verify::ReadTurnRecord(bytes + "x"));
}

}  // namespace
}  // namespace kolbrisk::test
