#include "rules/Grid.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/Tweens.h"

namespace kolbrisk::rules {

using engine::Ease;
using engine::Vec2;
using engine::Vec3;

void Grid::Start() {
    CreateTileBackgrounds();
    CreatePreviewTile();
}

void Grid::CreateTileBackgrounds() {
    for (int y = 0; y < height + nextTilesHeight; ++y) {
        for (int x = 0; x < width; ++x) {
            CreateTileBackground({static_cast<float>(x), static_cast<float>(y)});
        }
    }
}

void Grid::CreateTileBackground(Vec2 position) {
    engine::Node& parent = tileBackgroundsRoot ? *tileBackgroundsRoot : node();
    const int x = static_cast<int>(position.x);
    const int y = static_cast<int>(position.y);
    engine::Node& background =
        parent.CreateChild("Tile backgrounds " + std::to_string(x) + "x" + std::to_string(y));
    // With a height of 7, rows 0 to 6 are board and rows 7 and 8 are waiting places.
    const bool waiting = y >= height;
    const float scale = waiting ? nextTileBackgroundScale : 0.95f;
    background.localScale = {scale, scale, 1};
    const float gap = waiting ? nextTilesGap : 0;
    background.localPosition = {position.x, position.y + gap, 0.5f};  // behind the tiles
    auto& sprite = background.AddComponent<engine::Sprite>();
    sprite.color = waiting ? nextTileBackgroundColor : tileBackgroundColor;
    if (waiting) {
        sprite.cornerRadius = nextTileBackgroundCorner;
    }
    sprite.sortingOrder = -1;
    _tileBackgroundSprites.push_back(&sprite);
}

void Grid::CreatePreviewTile() {
    engine::Node& preview = node().CreateChild("Preview tile");
    // Not added to the tile list, so queries, removal and the highest number never see it.
    _previewTile = &preview.AddComponent<Tile>(tileLook);
    _previewTile->UpdateNumber(1);
    _previewTile->ShowPreview();
    preview.SetActive(false);
}

engine::Node& Grid::TilesParent() const {
    return tilesRoot ? *tilesRoot : node();
}

Tile& Grid::CreateTile(int number, Vec2 position, bool nextTile, int32_t id) {
    engine::Node& tileNode = TilesParent().CreateChild("Tile");
    Tile& tile = tileNode.AddComponent<Tile>(tileLook);
    tile.id = id;
    tile.animationSpeed = animationSpeed;
    tile.nextTile = nextTile;
    // The cell and the waiting flag must both be set before the local position is worked out from
    // them: a waiting tile in row 7 is drawn at 7.5 with a gap of 0.5.
    tile.position = position;
    // The inset is on the container, which leaves the node's own scale free for ShrinkAllTiles.
    tile.container().localScale = {0.95f, 0.95f, 1};
    tileNode.localPosition = CalculateLocalPosition(tile);
    tile.UpdateNumber(number);
    _tiles.push_back(&tile);
    return tile;
}

Vec3 Grid::CalculateLocalPosition(const Tile& tile) const {
    // A tile that found no room stays in the next-tile rows, so it keeps their gap too.
    const bool aboveBoard = tile.nextTile || tile.position.y >= static_cast<float>(height);
    const float gap = aboveBoard ? nextTilesGap : 0;
    return {tile.position.x, tile.position.y + gap, 0};
}

void Grid::RemoveTile(Tile* tile) {
    // Looked up before it is touched, so a null pointer or a tile already removed is ignored.
    auto it = std::find(_tiles.begin(), _tiles.end(), tile);
    if (it == _tiles.end()) {
        return;
    }
    _tiles.erase(it);
    tile->node().Destroy();
}

void Grid::RemoveTiles(const std::vector<Tile*>& tiles) {
    // The argument must not be the grid's own list from GetTiles, as RemoveTile erases from that
    // while this loop walks it. RemoveAllTiles covers that case.
    for (Tile* tile : tiles) {
        RemoveTile(tile);
    }
}

void Grid::RemoveAllTiles() {
    for (Tile* tile : _tiles) {
        tile->node().Destroy();
    }
    _tiles.clear();
}

void Grid::ShrinkAllTiles() {
    for (Tile* tile : _tiles) {
        // Only the drawing shrinks: the tiles stay in the list and are still found until they are
        // removed.
        engine::DOScale(tile->node(), {0, 0, 1}, 0.5).SetEase(Ease::OutQuad);
    }
}

Tile* Grid::GetTile(Vec2 position) const {
    for (Tile* tile : _tiles) {
        // An exact comparison, which works because cells are whole numbers. A falling tile is
        // found at the cell where it will land, since DropTileByDistance changes the cell at once.
        if (tile->position == position) {
            return tile;
        }
    }
    return nullptr;
}

Tile* Grid::FindTile(int32_t id) const {
    for (Tile* tile : _tiles) {
        if (tile->id == id) {
            return tile;
        }
    }
    return nullptr;
}

Tile* Grid::GetTileAtCell(int index) const {
    // Works for waiting rows too: with a width of 6, index 45 is column 3 of row 7.
    return GetTile({static_cast<float>(index % width), static_cast<float>(index / width)});
}

// Cell boundaries lie 0.6 units right of and above each cell centre, 0.4 left and below.
Tile* Grid::GetTileAtWorldPosition(Vec2 point) const {
    const Vec3 local = node().InverseTransformPoint({point.x, point.y, 0});
    // A local x of 2.5 gives column 2 and 2.7 gives column 3. Rounding down matters below zero:
    // -0.7 becomes -1, where no tile is, while a plain cast would give column 0.
    return GetTile({std::floor(local.x + 0.4f), std::floor(local.y + 0.4f)});
}

void Grid::ShowPreviewTile() {
    _previewTile->node().SetActive(true);
}

void Grid::HidePreviewTile() {
    _previewTile->node().SetActive(false);
}

int Grid::GetMaxNumber() const {
    // Waiting tiles count as well, and a grid without tiles gives 0.
    int max = 0;
    for (const Tile* tile : _tiles) {
        max = std::max(max, tile->number);
    }
    return max;
}

void Grid::FadeInTileBackgrounds() {
    if (_tileBackgroundSprites.empty()) {
        return;
    }
    for (engine::Sprite* sprite : _tileBackgroundSprites) {
        // Each cell fades to its own row's colour (a fade still running is no guide).
        const bool waiting = sprite->node().localPosition.y >= static_cast<float>(height);
        const engine::Color target = waiting ? nextTileBackgroundColor : tileBackgroundColor;
        sprite->color = fadeInStartColor;
        engine::DOColor(*sprite, target, 1).SetEase(Ease::OutCubic);
    }
}

}  // namespace kolbrisk::rules
