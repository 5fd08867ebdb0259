#include "support/SceneFixture.h"

#include "engine/Node.h"
#include "game/BarrierPoints.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"
#include "support/BoardFixture.h"

namespace kolbrisk::test {

SceneFixture::SceneFixture() : s(game.scene()) {
    game.NewGame(1);
    s.barrierPoints->onChecksUpdated = [this](const game::BarrierPoints&) {
        sequences.push_back(s.mergeController->mergedTiles);
    };
}

void SceneFixture::Lay(const std::vector<std::string>& rows) {
    s.grid->RemoveAllTiles();
    LayTiles(*s.grid, rows);
    game.harness().Step(1);
}

std::string SceneFixture::BoardRows() const {
    const std::string dump = Dump();
    const size_t nextRows = 2 * 7;  // two rows of six cells and a line break
    return dump.substr(nextRows);
}

engine::Vec2 SceneFixture::WorldOf(int x, int y) const {
    const engine::Vec3 p = s.grid->node().TransformPoint({float(x), float(y), 0});
    return {p.x, p.y};
}

}  // namespace kolbrisk::test
