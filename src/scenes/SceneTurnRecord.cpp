// Fingerprints read straight from the components of the game screen, and the save and restore
// done the way the game does them: through the save file's text and its plausibility check.
#include "scenes/SceneTurnRecord.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/AdvanceController.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/GameController.h"
#include "game/GameSaveFileSerializer.h"
#include "game/ScoreController.h"
#include "rules/GameRandom.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "rules/SpawnController.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::scenes {

uint32_t HashSceneState(HeadlessGame& game) {
    const GameScene& s = game.scene();
    const rules::TileArray board = s.grid->GetTileArray();
    std::vector<int> cells;
    for (int y = 0; y < board.Height + board.NextTilesHeight; ++y) {
        for (int x = 0; x < board.Width; ++x) {
            const rules::Tile* tile = board.Get(x, y);
            cells.push_back(tile ? tile->number * 2 + (tile->nextTile ? 1 : 0) : 0);
        }
    }
    const auto& turns = game.Turns();
    core::StateSnapshot state;
    state.cells = cells;
    state.score = s.scoreController->score;
    state.checkScore = s.barrierPoints->score;
    state.checkMax = s.barrierPoints->maxNumber;
    state.barriers = s.barrier->barriers;
    state.filledPoints = s.barrierPoints->filledPoints;
    state.nextAdvanceAt = s.advanceController->nextAdvanceAt;
    state.nextRemoveNumber = s.advanceController->nextRemoveNumber;
    state.newTiles = s.spawnController->newTiles;
    state.minValue = s.spawnController->MinValue();
    state.maxValue = s.spawnController->MaxValue();
    state.randomState = rules::GameRandom::GetState();
    state.gameOver = game.IsGameOver();
    state.turns = static_cast<int>(turns.size());
    state.lastTurnScore = turns.empty() ? 0 : turns.back().Score;
    return core::HashState(state);
}

namespace {

// What the turn's save holds, as GameController::SaveGame writes it (play time aside).
game::GameSave SaveOf(HeadlessGame& game) {
    const GameScene& s = game.scene();
    game::GameSave save;
    save.Seed = s.gameController->Seed();
    save.RandomState = rules::GameRandom::GetState();
    save.Score = s.scoreController->score;
    save.Barriers = s.barrier->barriers;
    save.BarrierPoints = s.barrierPoints->filledPoints;
    save.Tiles = s.grid->GetTilesSave();
    save.TurnsData = s.gameController->TurnsData();
    return save;
}

// The restore of a saved game on a screen that already played (a game over or another restore
// before it): the move input is free again, as on a freshly opened screen.
uint32_t RestoreAndPlay(HeadlessGame& game, const std::string& saved, int i1, int i2) {
    std::optional<game::GameSave> save = game::GameSaveFileSerializer::Deserialize(saved);
    GameScene& s = game.scene();
    if (!save || !s.gameController->SaveFileManager().IsValid(*save)) {
        return 0;  // the game does not save this turn
    }
    game.harness().Step(3);  // lets a finished game's closing routine end
    s.moveController->blocked = false;
    s.gameController->LoadSavedGame(*save);
    const uint32_t atStart = HashSceneState(game);
    if (game.Play(i1, i2)) {
        return 0;
    }
    return core::MixRestored(atStart, HashSceneState(game));
}

}  // namespace

core::RecordedGame RecordThroughScene(uint8_t player, int32_t seed,
                                      const std::vector<std::pair<uint8_t, uint8_t>>& moves,
                                      const GameSettings& settings,
                                      RecordCoverage* coverage) {
    core::RecordedGame record{player, seed, moves, {}, {}};
    // One world at a time: the unbroken game first, keeping each turn's save, then the restores.
    HeadlessGame game(settings);
    game.NewGame(seed);
    record.unbroken.push_back(HashSceneState(game));
    std::vector<std::string> saves;
    RecordCoverage seen;
    seen.games = 1;
    for (const auto& [i1, i2] : moves) {
        const int removeNumber = game.scene().advanceController->nextRemoveNumber;
        const int barriers = game.scene().barrier->barriers;
        // The game saves no turn before its first score.
        saves.push_back(game.Score() == 0 ? std::string()
                                          : game::GameSaveFileSerializer::Serialize(SaveOf(game)));
        if (game.Play(i1, i2)) {
            saves.pop_back();
            break;
        }
        record.unbroken.push_back(HashSceneState(game));
        seen.turns += 1;
        seen.advances += game.scene().advanceController->nextRemoveNumber > removeNumber ? 1 : 0;
        seen.barriersRaised += game.scene().barrier->barriers > barriers ? 1 : 0;
    }
    if (game.IsGameOver()) {
        const auto& tiles = game.scene().grid->GetTiles();
        const bool lost =
            std::any_of(tiles.begin(), tiles.end(), [](const rules::Tile* t) { return t->lost; });
        seen.lostTileEnds += lost ? 1 : 0;
        seen.noSwapEnds += !lost && !game.scene().grid->HasSwap() ? 1 : 0;
    }
    for (size_t k = 0; k < saves.size(); ++k) {
        record.restored.push_back(
            saves[k].empty() ? 0 : RestoreAndPlay(game, saves[k], moves[k].first, moves[k].second));
    }
    if (coverage) {
        coverage->games += seen.games;
        coverage->turns += seen.turns;
        coverage->advances += seen.advances;
        coverage->barriersRaised += seen.barriersRaised;
        coverage->lostTileEnds += seen.lostTileEnds;
        coverage->noSwapEnds += seen.noSwapEnds;
    }
    return record;
}

}  // namespace kolbrisk::scenes
