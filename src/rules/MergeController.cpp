#include "rules/MergeController.h"

#include <stdexcept>
#include <vector>

#include "engine/Tweens.h"
#include "rules/AnimationSpeed.h"
#include "rules/Grid.h"
#include "rules/Tile.h"

namespace kolbrisk::rules {

using engine::Ease;

namespace {
// A merge holds its tiles across its waits; only a board cleared under a running move can take
// one away, and that move must have been cancelled first.
void RequireAlive(const std::vector<engine::Ref<Tile>>& tiles) {
    for (const auto& tile : tiles) {
        if (!tile) {
            throw std::logic_error("A merging tile was destroyed under its merge");
        }
    }
}
}  // namespace

void MergeController::CancelMove() {
    StopAllRoutines();
}

engine::Routine MergeController::MergeGroup(core::TurnEvent merge,
                                            std::span<const core::EventTile> group, int order) {
    const double s = AnimationSpeed::Of(animationSpeed);
    std::vector<engine::Ref<Tile>> tiles;
    for (const core::EventTile& t : group) {
        Tile* tile = grid->FindTile(t.id);
        if (!tile) {
            throw std::logic_error("A merging tile is not on the board");
        }
        tiles.emplace_back(tile);
    }
    for (const auto& tile : tiles) {
        tile->Glow();
    }
    co_await engine::WaitForSeconds{0.25 / s};
    RequireAlive(tiles);
    if (playMerge) {
        playMerge(order);
    }
    Tile& raised = *tiles.front();
    // The raised tile comes one unit toward the viewer so the others pass behind it.
    raised.node().localPosition.z -= 1;
    const engine::Vec3 target = raised.node().localPosition;
    for (size_t k = 1; k < tiles.size(); ++k) {
        engine::Node& node = tiles[k]->node();
        engine::DOLocalMove(node, {target.x, target.y, node.localPosition.z}, 0.25 / s)
            .SetEase(Ease::OutExpo);
    }
    co_await engine::WaitForSeconds{0.25 / s};
    RequireAlive(tiles);
    for (size_t k = 1; k < tiles.size(); ++k) {
        grid->RemoveTile(tiles[k].get());
    }
    tiles.front()->UpdateNumber(merge.value);
    tiles.front()->node().localPosition.z += 1;
}

}  // namespace kolbrisk::rules
