/*
 * Starts one game, lays boards on it and reads them back as text or world positions. The recorder
 * joins after the new game, so `sequences` holds only turns reported later. It grows from turn to
 * turn and nothing here empties it.
 */
#include "support/SceneFixture.h"

#include "engine/Node.h"
#include "game/BarrierPoints.h"
#include "rules/Grid.h"
#include "support/BoardFixture.h"

namespace kolbrisk::test {

void SceneFixture::SequenceRecorder::TurnPlayed(const core::GameCore& game) {
    std::vector<std::pair<int, int>> merged;
    for (const core::TurnEvent& e : game.LastTurn().events) {
        if (e.type == core::TurnEventType::Merge) {
            merged.emplace_back(e.count, e.number);
        } else if (e.type == core::TurnEventType::ChecksUpdated) {
            // ChecksUpdated closes a sequence, even one without merges, which adds an empty entry:
            // Merge, Merge, ChecksUpdated, ChecksUpdated gives a pair of groups, then none.
            into.push_back(merged);
            merged.clear();
        }
    }
}

SceneFixture::SceneFixture() : s(game.scene()) {
    game.NewGame(1);
    s.gameController->listeners.push_back(&_recorder);
}

void SceneFixture::Lay(const std::vector<std::string>& rows, int barriers) {
    LayGame(*s.gameController, rows, barriers);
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
