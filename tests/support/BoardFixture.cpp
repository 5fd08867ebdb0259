#include "support/BoardFixture.h"

namespace kolbrisk::test {

BoardFixture::BoardFixture()
    : scene(h.world.CreateScene("Board")), gridNode(scene.CreateRoot("Grid")) {
    grid = &gridNode.AddComponent<rules::Grid>();
    grid->tileLook.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    grid->tilesRoot = &gridNode.CreateChild("Tiles");
    matchFinder =
        &scene.CreateRoot("MatchFinder").AddComponent<engine::Holder<rules::MatchFinder>>().value;
    h.Step(1);  // starts the grid: backgrounds and preview tile
}

void LayTiles(rules::Grid& grid, const std::vector<std::string>& rows) {
    const int top = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        const int y = top - r;
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
            const char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            if (c == '.') {
                continue;
            }
            const int number = c >= 'a' ? c - 'a' + 10 : c - '0';
            grid.CreateTile(number, {static_cast<float>(x), static_cast<float>(y)},
                            y >= grid.height);
        }
    }
}

rules::Tile* BoardFixture::At(int x, int y) const {
    return grid->GetTile({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace kolbrisk::test
