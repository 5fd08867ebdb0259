// Creates tiles: the start block of a new game, the tiles of a restored game, and each turn's
// next tiles, counted per column, drawn from the game's random source and redrawn while their
// drop would make a line.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/Component.h"
#include "game/TileSave.h"
#include "rules/MatchFinder.h"
#include "rules/ShowPattern.h"

namespace kolbrisk::rules {

class Grid;

class SpawnController : public engine::Component {
public:
    static constexpr int MAX_REDRAWS = 101;
    // Start blocks drawn before a new game gives up. Every live state of the random source
    // finds a block without a line within 263 draws (kolbrisk-startscan walks them all), so only
    // a broken random source reaches this; it then fails instead of drawing for ever.
    static constexpr int MAX_START_DRAWS = 1000;

    // Scene links and settings.
    Grid* grid = nullptr;
    MatchFinder* matchFinder = nullptr;
    int initialHeight = 4;
    int minValueAtStart = 1;
    int maxValueAtStart = 3;
    int newTiles = 0;  // set by the advance before it is used

    void Awake() override;

    void GameStarted();
    void LoadGame(const std::vector<game::TileSave>& tiles);
    void CreateNextTiles(bool delayTileShow);
    void SetNumbers(int newTilesPerTurn, int minValue, int maxValue);
    void RemoveTiles(int x, int y, int cols, int rows);
    void CreateTiles(int x, int y, int cols, int rows);

    void CreateInitialTiles();
    void ShowInitialTiles();
    void ShowAllTiles();
    std::vector<int> GetNextTilesCountPerColumn() const;
    void CreateRandomNextTiles(const std::vector<int>& counts);
    void RedrawNextTileNumbers(const std::vector<int>& counts);
    bool NextTilesMatchesAfterDrop() const;
    void ShowNextTiles(bool delayShow);

    int MinValue() const { return _minValue; }
    int MaxValue() const { return _maxValue; }

private:
    int _minValue = 1;
    int _maxValue = 3;
    std::optional<TilesShowPatterns> _tilesShowPatterns;
};

}  // namespace kolbrisk::rules
