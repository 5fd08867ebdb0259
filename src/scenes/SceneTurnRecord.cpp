// Fingerprints read from the game screen as it stands between turns, and the save and restore
// done the way the game does them: through the save file's text and its plausibility check.
#include "scenes/SceneTurnRecord.h"

#include <algorithm>
#include <string>
#include <vector>

#include "verify/CoreTurnRecord.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/GameSaveFileSerializer.h"
#include "game/ScoreController.h"
#include "rules/Grid.h"
#include "scenes/HeadlessGame.h"
#include "shell/PrefsManager.h"

namespace kolbrisk::scenes {

uint32_t HashSceneState(HeadlessGame& game) {
    const GameScene& s = game.scene();
    const core::GameCore& c = s.gameController->Core();
    const rules::TileArray board = s.grid->GetTileArray();
    std::vector<int> cells;
    for (int y = 0; y < board.Height + board.NextTilesHeight; ++y) {
        for (int x = 0; x < board.Width; ++x) {
            const rules::Tile* tile = board.Get(x, y);
            cells.push_back(tile ? tile->number * 2 + (tile->nextTile ? 1 : 0) : 0);
        }
    }
    const auto& turns = game.Turns();
    verify::StateSnapshot state;
    state.cells = cells;
    state.score = s.scoreController->ShownScore();
    state.checkScore = c.CheckScore();
    state.checkMax = c.CheckMax();
    // The screen shows whether a barrier stands, not how many: a band out of step with the
    // core's count spoils the fingerprint.
    state.barriers = s.barrier->Up() == (c.Barriers() > 0) ? c.Barriers() : -1;
    state.filledPoints = s.barrierPoints->ShownFilled();
    state.nextAdvanceAt = c.NextAdvanceAt();
    state.nextRemoveNumber = c.NextRemoveNumber();
    state.newTiles = c.NewTiles();
    state.minValue = c.MinValue();
    state.maxValue = c.MaxValue();
    state.randomState = c.RandomState();
    state.gameOver = game.IsGameOver();
    state.turns = static_cast<int>(turns.size());
    state.lastTurnScore = turns.empty() ? 0 : turns.back().Score;
    return verify::HashState(state);
}

bool ScreenShowsCore(HeadlessGame& game) {
    return HashSceneState(game) == verify::HashCoreState(game.scene().gameController->Core());
}

namespace {

// What the turn's save holds, as GameController::SaveGame writes it (play time aside).
core::GameSave SaveOf(HeadlessGame& game) {
    return game.scene().gameController->Core().Save();
}

// The screen's fingerprint, or 0 when it shows other than its core holds.
uint32_t CheckedHash(HeadlessGame& game, RecordCoverage& seen) {
    if (!ScreenShowsCore(game)) {
        seen.screenDifferences += 1;
        return 0;
    }
    return HashSceneState(game);
}

// The restore of a saved game on a screen that already played (a game over or another restore
// before it): the move input is free again, as on a freshly opened screen.
uint32_t RestoreAndPlay(HeadlessGame& game, const std::string& saved, int i1, int i2,
                        RecordCoverage& seen) {
    std::optional<core::GameSave> save = game::GameSaveFileSerializer::Deserialize(saved);
    GameScene& s = game.scene();
    if (!save || !s.gameController->SaveFileManager().IsValid(*save)) {
        return 0;  // the game does not save this turn
    }
    game.harness().Step(3);  // lets a finished game's closing routine end
    s.gameController->LoadSavedGame(*save);
    const uint32_t atStart = CheckedHash(game, seen);
    if (game.Play(i1, i2)) {
        return 0;
    }
    return verify::MixRestored(atStart, CheckedHash(game, seen));
}

}  // namespace

verify::RecordedGame RecordThroughScene(uint8_t player, int32_t seed,
                                      const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                                      const GameSettings& settings,
                                      RecordCoverage* coverage, bool fastAnimations) {
    verify::RecordedGame record{player, seed, moves, {}, {}};
    // One world at a time: the unbroken game first, keeping each turn's save, then the restores.
    HeadlessGame game(settings);
    shell::PrefsManager(game.harness().prefs).SetFastAnimations(fastAnimations);
    game.NewGame(seed);
    RecordCoverage seen;
    record.unbroken.push_back(CheckedHash(game, seen));
    std::vector<std::string> saves;
    seen.games = 1;
    for (const auto& [i1, i2] : moves) {
        const core::GameCore& core = game.scene().gameController->Core();
        const int removeNumber = core.NextRemoveNumber();
        const int barriers = core.Barriers();
        // The game saves no turn before its first score.
        saves.push_back(game.Score() == 0 ? std::string()
                                          : game::GameSaveFileSerializer::Serialize(SaveOf(game)));
        if (game.Play(i1, i2)) {
            saves.pop_back();
            break;
        }
        record.unbroken.push_back(CheckedHash(game, seen));
        seen.turns += 1;
        seen.advances += core.NextRemoveNumber() > removeNumber ? 1 : 0;
        seen.barriersRaised += core.Barriers() > barriers ? 1 : 0;
    }
    if (game.IsGameOver()) {
        const auto& tiles = game.scene().grid->GetTiles();
        const bool lost =
            std::any_of(tiles.begin(), tiles.end(), [](const rules::Tile* t) { return t->lost; });
        seen.lostTileEnds += lost ? 1 : 0;
        seen.noSwapEnds += !lost && !game.scene().gameController->Core().Cells().HasSwap() ? 1 : 0;
    }
    for (size_t k = 0; k < saves.size(); ++k) {
        record.restored.push_back(
            saves[k].empty()
                ? 0
                : RestoreAndPlay(game, saves[k], moves[k].first, moves[k].second, seen));
    }
    if (coverage) {
        coverage->games += seen.games;
        coverage->turns += seen.turns;
        coverage->advances += seen.advances;
        coverage->barriersRaised += seen.barriersRaised;
        coverage->lostTileEnds += seen.lostTileEnds;
        coverage->noSwapEnds += seen.noSwapEnds;
        coverage->screenDifferences += seen.screenDifferences;
    }
    return record;
}

}  // namespace kolbrisk::scenes
