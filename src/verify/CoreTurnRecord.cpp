// Fingerprints of the core's state, field for field the ones read from the game screen.
#include "verify/CoreTurnRecord.h"

#include "core/GameCore.h"
#include "verify/StateHash.h"

namespace kolbrisk::verify {

uint32_t HashCoreState(const core::GameCore& game) {
    const core::Board& board = game.Cells();
    std::vector<int> cells(static_cast<size_t>(board.Cells()));
    for (int i = 0; i < board.Cells(); ++i) {
        const core::CoreTile& tile = board[i];
        cells[static_cast<size_t>(i)] = tile ? tile.number * 2 + (tile.waiting ? 1 : 0) : 0;
    }
    StateSnapshot state;
    state.cells = cells;
    state.score = game.Score();
    state.checkScore = game.CheckScore();
    state.checkMax = game.CheckMax();
    state.barriers = game.Barriers();
    state.filledPoints = game.FilledPoints();
    state.nextAdvanceAt = game.NextAdvanceAt();
    state.nextRemoveNumber = game.NextRemoveNumber();
    state.newTiles = game.NewTiles();
    state.minValue = game.MinValue();
    state.maxValue = game.MaxValue();
    state.randomState = game.RandomState();
    state.gameOver = game.IsGameOver();
    state.turns = static_cast<int>(game.Turns().size());
    state.lastTurnScore = game.Turns().empty() ? 0 : game.Turns().back().Score;
    return HashState(state);
}

RecordedGame RecordThroughCore(uint8_t player, int32_t seed,
                               const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                               const core::CoreRules& rules) {
    RecordedGame record{player, seed, moves, {}, {}};
    core::GameCore game(rules);
    game.NewGame(seed);
    record.unbroken.push_back(HashCoreState(game));
    core::GameCore restored(rules);
    for (const auto& [i1, i2] : moves) {
        if (game.WhyIllegal(i1, i2)) {
            break;
        }
        // The game saves no turn before its first score.
        uint32_t after = 0;
        if (game.Score() != 0) {
            restored.Restore(game.Save());
            const uint32_t atStart = HashCoreState(restored);
            restored.Play(i1, i2);
            after = MixRestored(atStart, HashCoreState(restored));
        }
        record.restored.push_back(after);
        game.Play(i1, i2);
        record.unbroken.push_back(HashCoreState(game));
    }
    return record;
}

}  // namespace kolbrisk::verify
