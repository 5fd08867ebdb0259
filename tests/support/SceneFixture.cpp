#include "support/SceneFixture.h"

#include "engine/Node.h"
#include "game/BarrierPoints.h"
#include "rules/Grid.h"
#include "rules/MergeController.h"

namespace kolbrisk::test {

SceneFixture::SceneFixture() : s(game.scene()) {
    game.NewGame(1);
    s.barrierPoints->onChecksUpdated = [this](const game::BarrierPoints&) {
        sequences.push_back(s.mergeController->mergedTiles);
    };
}

void SceneFixture::Lay(const std::vector<std::string>& rows) {
    s.grid->RemoveAllTiles();
    const int top = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        const int y = top - r;
        const std::string& row = rows[static_cast<size_t>(r)];
        for (int x = 0; x < static_cast<int>(row.size()); ++x) {
            const char c = row[static_cast<size_t>(x)];
            if (c != '.') {
                const int number = c >= 'a' ? c - 'a' + 10 : c - '0';
                s.grid->CreateTile(number, {float(x), float(y)}, y >= s.grid->height);
            }
        }
    }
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
