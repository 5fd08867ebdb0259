/*
 * Turns a text picture of a board into tiles that go either straight onto a bare grid or, through
 * an altered save, into a running game. Both routes parse with PictureTiles, so one picture gives
 * the same cells and numbers on each.
 */
#include "support/BoardFixture.h"

namespace kolbrisk::test {

BoardFixture::BoardFixture()
    : scene(h.world.CreateScene("Board")), gridNode(scene.CreateRoot("Grid")) {
    grid = &gridNode.AddComponent<rules::Grid>();
    grid->tileLook.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    grid->tilesRoot = &gridNode.CreateChild("Tiles");
    h.Step(1);  // starts the grid: backgrounds and preview tile
}

std::vector<core::TileSave> PictureTiles(const std::vector<std::string>& rows) {
    std::vector<core::TileSave> tiles;
    const int top = static_cast<int>(rows.size()) - 1;
    for (int r = 0; r <= top; ++r) {
        // Text runs downwards but y runs upwards: of nine rows, r = 0 lands on y = 8 and r = 8 on
        // y = 0.
        const int y = top - r;
        for (int x = 0; x < static_cast<int>(rows[static_cast<size_t>(r)].size()); ++x) {
            const char c = rows[static_cast<size_t>(r)][static_cast<size_t>(x)];
            if (c == '.') {
                continue;
            }
            // Letters follow the digits in ASCII, so '7' gives 7, 'a' 10 and 'z' 35.
            tiles.push_back({x, y, c >= 'a' ? c - 'a' + 10 : c - '0'});
        }
    }
    return tiles;
}

void LayTiles(rules::Grid& grid, const std::vector<std::string>& rows) {
    for (const core::TileSave& t : PictureTiles(rows)) {
        grid.CreateTile(t.Number, {static_cast<float>(t.X), static_cast<float>(t.Y)},
                        t.Y >= grid.height);
    }
}

void LayGame(game::GameController& game, const std::vector<std::string>& rows, int barriers,
             std::optional<int> score) {
    core::GameSave save = game.Core().Save();
    save.Tiles = PictureTiles(rows);
    save.Barriers = barriers;
    save.Score = score.value_or(save.Score);
    game.LoadSavedGame(save);
}

rules::Tile* BoardFixture::At(int x, int y) const {
    return grid->GetTile({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace kolbrisk::test
