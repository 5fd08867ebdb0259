// The live board: it owns every tile (board tiles and waiting next tiles), draws a background
// per cell, keeps the preview tile shown while dragging, and answers the board queries of the
// turn's playback and the solver. It decides nothing: every tile it holds is one of the game
// core's, named by the core's id.
#pragma once

#include <optional>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "rules/Tile.h"
#include "rules/TileArray.h"

namespace kolbrisk::engine {
class Node;
class Sprite;
}  // namespace kolbrisk::engine

namespace kolbrisk::rules {

class AnimationSpeed;

class Grid : public engine::Component {
public:
    // Scene settings.
    int width = 6;
    int height = 7;
    int nextTilesHeight = 2;
    float nextTilesGap = 0.5f;
    engine::Color fadeInStartColor{0, 0, 0, 0};
    engine::Color tileBackgroundColor{0.2f, 0.22f, 0.27f, 1};
    // The next-tile rows are waiting places, not board: their cells are drawn apart from the
    // board's, in their own colour, size (fraction of a cell) and roundness.
    engine::Color nextTileBackgroundColor{0.2f, 0.22f, 0.27f, 1};
    float nextTileBackgroundScale = 0.95f;
    float nextTileBackgroundCorner = 0.12f;
    TileLook tileLook;
    engine::Node* tileBackgroundsRoot = nullptr;
    engine::Node* tilesRoot = nullptr;
    const AnimationSpeed* animationSpeed = nullptr;

    void Start() override;

    void CreateTileBackgrounds();
    void CreateTileBackground(engine::Vec2 position);
    void CreatePreviewTile();

    // `id` is the core's tile the new one shows.
    Tile& CreateTile(int number, engine::Vec2 position, bool nextTile, int32_t id = 0);
    engine::Vec3 CalculateLocalPosition(const Tile& tile) const;
    void RemoveTile(Tile* tile);
    void RemoveTiles(const std::vector<Tile*>& tiles);
    void RemoveAllTiles();
    void ShrinkAllTiles();

    Tile* GetTile(engine::Vec2 position) const;
    // The tile showing the core's tile `id`; none when it is not on the board.
    Tile* FindTile(int32_t id) const;
    Tile* GetTileAtCell(int index) const;
    Tile* GetTileAtWorldPosition(engine::Vec2 point) const;
    Tile* GetPreviewTile() const { return _previewTile; }
    void ShowPreviewTile();
    void HidePreviewTile();
    TileArray GetTileArray() const { return TileArray(width, height, nextTilesHeight, _tiles); }
    const std::vector<Tile*>& GetTiles() const { return _tiles; }
    int GetMaxNumber() const;
    void FadeInTileBackgrounds();

    const std::vector<engine::Sprite*>& TileBackgroundSprites() const {
        return _tileBackgroundSprites;
    }

private:
    engine::Node& TilesParent() const;
    std::vector<Tile*> _tiles;
    std::vector<engine::Sprite*> _tileBackgroundSprites;
    Tile* _previewTile = nullptr;
};

}  // namespace kolbrisk::rules
