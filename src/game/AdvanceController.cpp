// The advance: its numbers, the tile's moment in front of the board, and the removal of the
// lowest number.
#include "game/AdvanceController.h"

#include <vector>

#include "engine/Node.h"
#include "game/AdvanceBackground.h"
#include "game/AdvanceParticles.h"
#include "game/ScoreController.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/SpawnController.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

void AdvanceController::GameStarted() {
    UpdateNumbers(grid->GetMaxNumber());
}

int AdvanceController::NewTilesFor(int maxNumber) {
    if (maxNumber <= 5) {
        return 4;
    }
    return maxNumber <= 9 ? maxNumber : 10;
}

void AdvanceController::UpdateNumbers(int maxNumber) {
    int shift = 0;
    if (maxNumber < advanceFrom) {
        nextAdvanceAt = advanceFrom;
        nextRemoveNumber = 1;
    } else {
        shift = maxNumber + 1 - advanceFrom;
        nextAdvanceAt = maxNumber + 1;
        nextRemoveNumber = shift + 1;
    }
    spawnController->SetNumbers(NewTilesFor(maxNumber), spawnController->minValueAtStart + shift,
                                spawnController->maxValueAtStart + shift);
}

engine::Routine AdvanceController::TileRaised(rules::Tile* raised) {
    if (raised->number != nextAdvanceAt) {
        co_return;
    }
    // The board may be cleared under a running advance (a restart); the tile then counts as gone.
    const engine::Ref<rules::Tile> tile(raised);
    const double s = rules::AnimationSpeed::Speed();
    const engine::Vec3 p = tile->node().localPosition;
    tile->node().localPosition = p + engine::Vec3{0, 0, -2};  // in front of the other tiles
    if (playAdvance) {
        playAdvance(0.15f);
    }
    if (advanceParticles) {
        advanceParticles->Spawn(*tile);
    }
    if (advanceBackground) {
        // Between the advancing tile and the rest of the board.
        advanceBackground->node().localPosition = p + engine::Vec3{0, 0, -1};
        advanceBackground->ShowAnimation();
    }
    tile->AdvanceAnimation();
    const int reached = tile->number;
    const int removed = nextRemoveNumber;
    co_await engine::WaitForSeconds{1 / s};
    co_await RemoveTiles();
    if (advanceBackground) {
        advanceBackground->Hide();
    }
    if (!tile) {
        co_return;  // the game it belonged to has been cleared away; its numbers are set anew
    }
    tile->node().localPosition = p;
    UpdateNumbers(reached);
    if (onAdvanced) {
        onAdvanced(removed, nextAdvanceAt);
    }
}

engine::Routine AdvanceController::RemoveTiles() {
    const int number = nextRemoveNumber;
    std::vector<engine::Ref<rules::Tile>> tiles;
    for (rules::Tile* t : grid->GetTiles()) {
        if (t->number == number) {
            tiles.emplace_back(t);
        }
    }
    const int count = static_cast<int>(tiles.size());
    if (count > 0) {
        removedTiles = std::pair{count, number};
    }
    const double s = rules::AnimationSpeed::Speed();
    for (const auto& t : tiles) {
        if (t) {
            t->PrepareForRemove();
        }
    }
    co_await engine::WaitForSeconds{1 / s};
    for (const auto& t : tiles) {
        if (t) {
            t->Remove();
        }
    }
    co_await engine::WaitForSeconds{0.5 / s};
    for (const auto& t : tiles) {
        if (t) {
            grid->RemoveTile(t.get());
        }
    }
    scoreController->SetAdvanceScore(number * count);
}

}  // namespace kolbrisk::game
