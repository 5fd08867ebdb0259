#include "game/TurnPlayback.h"

#include <vector>

#include "engine/Node.h"
#include "game/AdvanceController.h"
#include "game/Barrier.h"
#include "game/BarrierPoints.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/DropController.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "rules/SpawnController.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

namespace {
std::span<const core::EventTile> TilesOf(const core::TurnEvents& turn, const core::TurnEvent& e) {
    return std::span<const core::EventTile>(turn.tiles).subspan(e.first, e.count);
}
}  // namespace

size_t TurnPlayback::RunEnd(const core::TurnEvents& turn, size_t k, core::TurnEventType a,
                            core::TurnEventType b) {
    while (k < turn.events.size() && (turn.events[k].type == a || turn.events[k].type == b)) {
        ++k;
    }
    return k;
}

size_t TurnPlayback::UnderNextMoveFrom(const core::TurnEvents& turn) const {
    const std::vector<core::TurnEvent>& events = turn.events;
    if (!rules::AnimationSpeed::PlayerFast(animationSpeed)) {
        return events.size();
    }
    size_t from = 0;
    for (size_t k = 0; k < events.size(); ++k) {
        switch (events[k].type) {
            // The game-over sequence reads the score as the turn left it.
            case core::TurnEventType::GameOver:
            case core::TurnEventType::BarrierRaised:
                return events.size();
            case core::TurnEventType::Merge:
            case core::TurnEventType::Advance:
            case core::TurnEventType::AdvanceRemoved:
            case core::TurnEventType::Fall:
            case core::TurnEventType::NextTileFall:
            case core::TurnEventType::Lost:
            case core::TurnEventType::Blocked:
                from = k + 1;
                break;
            default:
                break;
        }
    }
    return from;
}

// Merges count from 0 again in each settled sequence, for the rising merge sound.
engine::Routine TurnPlayback::Play(const core::TurnEvents& turn) {
    const std::vector<core::TurnEvent>& events = turn.events;
    const std::span<const core::TurnEvent> all(events);
    const size_t underNextMove = UnderNextMoveFrom(turn);
    int order = 0;
    size_t k = 0;
    while (k < events.size()) {
        const core::TurnEvent e = events[k];
        switch (e.type) {
            case core::TurnEventType::Merge:
                co_await mergeController->MergeGroup(e, TilesOf(turn, e), order++);
                ++k;
                // The advance follows its merge with its removal right after it.
                if (k + 1 < events.size() && events[k].type == core::TurnEventType::Advance) {
                    const core::TurnEvent advance = events[k];
                    const core::TurnEvent removal = events[k + 1];
                    co_await advanceController->TileRaised(advance, removal,
                                                           TilesOf(turn, removal));
                    k += 2;
                }
                break;
            case core::TurnEventType::Fall: {
                const size_t end =
                    RunEnd(turn, k, core::TurnEventType::Fall, core::TurnEventType::Fall);
                co_await dropController->DropPlayableTiles(all.subspan(k, end - k));
                k = end;
                break;
            }
            case core::TurnEventType::NextTileFall: {
                const size_t end =
                    RunEnd(turn, k, core::TurnEventType::NextTileFall, core::TurnEventType::Lost);
                co_await dropController->DropNextTiles(all.subspan(k, end - k));
                k = end;
                break;
            }
            case core::TurnEventType::Blocked:
                co_await dropController->DropAndBlockByBarrier(e.value);
                ++k;
                break;
            case core::TurnEventType::ScoreRising:
                scoreController->RiseDuringCascade(e);
                ++k;
                break;
            case core::TurnEventType::ScoreGain: {
                const size_t end = RunEnd(turn, k + 1, core::TurnEventType::ComboPoints,
                                          core::TurnEventType::BarrierRaised);
                const std::span<const core::TurnEvent> points = all.subspan(k + 1, end - k - 1);
                if (k >= underNextMove) {
                    scoreController->ApplyMergeScoreUnderNextMove(e, points);
                } else {
                    co_await scoreController->ApplyMergeScore(e, points);
                }
                order = 0;
                k = end;
                break;
            }
            default:
                // The swap is the move's to show; the next tiles and game over the owner's.
                ++k;
                break;
        }
    }
}

void TurnPlayback::Cancel() {
    // Stopped before the components' own animations, so that no routine here goes on to the next
    // event while those are being cancelled.
    StopAllRoutines();
    mergeController->CancelMove();
    dropController->CancelFalls();
    advanceController->CancelAdvance();
    scoreController->CancelSequence();
}

void TurnPlayback::ShowSettled(const core::GameCore& game, const core::TurnEvents& turn) {
    grid->RemoveAllTiles();
    for (rules::Tile* tile : spawnController->CreateTiles(game.Cells())) {
        tile->node().localScale = {1, 1, 1};
        tile->lost = game.Cells()[game.Cells().Index(tile->X(), tile->Y())].lost;
    }
    for (const core::TurnEvent& e : turn.events) {
        if (e.type == core::TurnEventType::NextTiles) {
            for (const core::EventTile& t : TilesOf(turn, e)) {
                grid->RemoveTile(grid->FindTile(t.id));
            }
        }
    }
    scoreController->UpdateScore(game.Score());
    barrier->LoadGame(game.Barriers());
    barrierPoints->LoadGame(game.FilledPoints());
}

}  // namespace kolbrisk::game
