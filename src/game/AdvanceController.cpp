// The advance: the tile's moment in front of the board, and the removal of the lowest number.
#include "game/AdvanceController.h"

#include <vector>

#include "engine/Node.h"
#include "game/AdvanceBackground.h"
#include "game/AdvanceParticles.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/Tile.h"

namespace kolbrisk::game {

engine::Routine AdvanceController::TileRaised(core::TurnEvent advance, core::TurnEvent removal,
                                              std::span<const core::EventTile> removed) {
    rules::Tile* raised = grid->FindTile(advance.tile);
    if (!raised) {
        co_return;
    }
    // The board may be cleared under a running advance (a restart); the tile then counts as gone.
    const engine::Ref<rules::Tile> tile(raised);
    const double s = rules::AnimationSpeed::Of(animationSpeed);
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
    co_await engine::WaitForSeconds{1 / s};
    co_await RemoveTiles(removed);
    if (advanceBackground) {
        advanceBackground->Hide();
    }
    if (!tile) {
        co_return;  // the game it belonged to has been cleared away
    }
    tile->node().localPosition = p;
    if (onAdvanced) {
        onAdvanced(removal.number, advance.value);
    }
}

void AdvanceController::CancelAdvance() {
    StopAllRoutines();
    if (advanceBackground) {
        advanceBackground->Hide();
    }
}

engine::Routine AdvanceController::RemoveTiles(std::span<const core::EventTile> removed) {
    std::vector<engine::Ref<rules::Tile>> tiles;
    for (const core::EventTile& t : removed) {
        if (rules::Tile* tile = grid->FindTile(t.id)) {
            tiles.emplace_back(tile);
        }
    }
    const double s = rules::AnimationSpeed::Of(animationSpeed);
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
}

}  // namespace kolbrisk::game
