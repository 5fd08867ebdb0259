// A game's start, restore and save, the legality of a move, and the start block. The turn itself
// is in GameCoreTurn.cpp, each turn's next tiles in GameCoreNextTiles.cpp.
#include "core/GameCore.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>

namespace kolbrisk::core {

namespace {
// Events and event tiles a long cascade can reach; more only costs an allocation.
constexpr size_t EVENTS_AHEAD = 512;
// Moves reserved ahead; the longest recorded games stay well below.
constexpr size_t MOVES_AHEAD = 4096;
// A real game always has its start block's bottom row and more; fewer tiles is a damaged file.
constexpr size_t MIN_SAVED_TILES = 6;
constexpr int MIN_BOTTOM_ROW_TILES = 2;
// The random source multiplies its state by 16807 in 64 bits; above this the product wraps
// and the draws turn negative, which would give tiles numbers below 1.
constexpr int64_t MAX_RANDOM_STATE = INT64_MAX / Random::MINSTD;
}  // namespace

GameCore::GameCore(const CoreRules& rules)
    : _rules(rules), _board(rules.width, rules.height, rules.nextTilesHeight) {
    if (rules.width < 1 || rules.height < 1 || rules.nextTilesHeight < 1 ||
        rules.width + rules.height > 31 || rules.width > 64 || rules.height > 64 ||
        rules.initialHeight < 1 || rules.initialHeight > rules.height || rules.points < 1 ||
        rules.minValueAtStart < 1 || rules.maxValueAtStart < rules.minValueAtStart) {
        throw std::invalid_argument("the board cannot be played with these settings");
    }
    const auto cells = static_cast<size_t>(_board.Cells());
    _numbers.resize(cells + 1, INT32_MIN);  // the last one: the redraw check's sentinel
    _lineMarks.resize(static_cast<size_t>(rules.height));
    _heights.resize(static_cast<size_t>(rules.width));
    _landing.resize(static_cast<size_t>(rules.width));
    _nextTiles.reserve(cells);
    _counts.resize(static_cast<size_t>(rules.width));
    _fallenId.resize(cells);
    _rowLines.resize(static_cast<size_t>(rules.height));
    _columnLines.resize(static_cast<size_t>(rules.height));
    _events.events.reserve(EVENTS_AHEAD);
    _events.tiles.reserve(EVENTS_AHEAD);
    _turns.reserve(MOVES_AHEAD);
    _nextAdvanceAt = rules.advanceFrom;
    _minValue = rules.minValueAtStart;
    _maxValue = rules.maxValueAtStart;
}

void GameCore::ResetGame(int32_t seed) {
    _random.SetSeed(seed);
    _seed = seed;
    _events.Clear();
    _turns.clear();
    _gameOver = false;
    _turn = 0;
    _minValue = _rules.minValueAtStart;
    _maxValue = _rules.maxValueAtStart;
    _board.Clear();
    // A finished game must be reproducible from its seed and moves alone, and a submission
    // carries no barrier count: a new game starts with no raised barrier.
    _barriers = 0;
    _filledPoints = 0;
    _checkScore = 0;
    _checkMax = 3;
    _score = 0;
}

void GameCore::NewGame(int32_t seed) {
    scripted = false;
    ResetGame(seed);
    CreateStartBlock();
    UpdateNumbers(_board.MaxNumber());
    StartNewTurn();
}

void GameCore::StartScripted(int32_t seed, std::span<const TileSave> tiles) {
    scripted = true;
    ResetGame(seed);
    AddScriptedTiles(tiles);
    UpdateNumbers(_board.MaxNumber());
    StartNewTurn();
}

// Columns are the outer loop: the draws go column by column, bottom to top.
void GameCore::CreateStartBlock() {
    for (int draw = 0;; ++draw) {
        if (draw == MAX_START_DRAWS) {
            throw std::logic_error("No start block without a line in " +
                                   std::to_string(MAX_START_DRAWS) + " draws");
        }
        for (int x = 0; x < _rules.width; ++x) {
            for (int y = 0; y < _rules.initialHeight; ++y) {
                MakeTile(_board.Index(x, y), _random.Range(_minValue, _maxValue), false);
            }
        }
        if (!LineFinder::AnyLine(_board.Numbers(), _rules.width, _rules.height)) {
            return;
        }
    }
}

void GameCore::Restore(const GameSave& save) {
    // Everything is checked before anything changes: a refused save leaves the game as it was.
    std::vector<bool> taken(static_cast<size_t>(_board.Cells()), false);
    for (const TileSave& tile : save.Tiles) {
        if (tile.X < 0 || tile.X >= _rules.width || tile.Y < 0 || tile.Y >= _board.Rows() ||
            taken[static_cast<size_t>(_board.Index(tile.X, tile.Y))]) {
            throw std::invalid_argument("a saved tile is outside the board or on another");
        }
        taken[static_cast<size_t>(_board.Index(tile.X, tile.Y))] = true;
    }
    _random.SetState(save.RandomState);
    _events.Clear();
    _board.Clear();
    for (const TileSave& tile : save.Tiles) {
        MakeTile(_board.Index(tile.X, tile.Y), tile.Number, tile.Y >= _rules.height);
    }
    _seed = save.Seed;
    _turns = save.TurnsData;
    _gameOver = false;
    _minValue = _rules.minValueAtStart;
    _maxValue = _rules.maxValueAtStart;
    _score = save.Score;
    _scoreAtTurnStart = save.Score;
    // A negative count can only come from a damaged file; it would swallow the next barriers.
    _barriers = std::max(0, save.Barriers);
    _checkScore = save.Score;
    _checkMax = _board.MaxNumber();
    _filledPoints = std::clamp(save.BarrierPoints, 0, _rules.points);
    UpdateNumbers(_board.MaxNumber());
}

std::optional<const char*> GameCore::WhyUnplayable(const GameSave& save, const CoreRules& rules) {
    if (save.Score < 1 || save.Score > MAX_SAVED_SCORE) {
        return "the score is out of range";
    }
    if (save.Tiles.size() < MIN_SAVED_TILES ||
        std::count_if(save.Tiles.begin(), save.Tiles.end(),
                      [](const TileSave& tile) { return tile.Y == 0; }) < MIN_BOTTOM_ROW_TILES) {
        return "too few tiles for a game";
    }
    const int rows = rules.height + rules.nextTilesHeight;
    std::vector<bool> taken(static_cast<size_t>(std::max(0, rules.width * rows)), false);
    for (const TileSave& tile : save.Tiles) {
        if (tile.X < 0 || tile.X >= rules.width || tile.Y < 0 || tile.Y >= rows ||
            taken[static_cast<size_t>(tile.X + tile.Y * rules.width)]) {
            return "a saved tile is outside the board or on another";
        }
        taken[static_cast<size_t>(tile.X + tile.Y * rules.width)] = true;
        if (tile.Number < 1 || tile.Number > MAX_SAVED_NUMBER) {
            return "a saved tile's number is out of range";
        }
    }
    if (save.RandomState < 0 || save.RandomState > MAX_RANDOM_STATE) {
        return "the random state is out of range";
    }
    if (Random::IsDeadState(save.RandomState)) {
        return "the random state is dead";
    }
    if (save.Barriers < 0 || save.BarrierPoints < 0 || save.BarrierPoints > rules.points) {
        return "the barrier counts are out of range";
    }
    if (save.TimeSeconds < 0 || save.TimeSeconds > MAX_SAVED_TIME_SECONDS) {
        return "the play time is out of range";
    }
    return std::nullopt;
}

GameSave GameCore::Save() const {
    GameSave save;
    save.Seed = _seed;
    save.RandomState = _random.State();
    save.Score = _score;
    save.Barriers = _barriers;
    save.BarrierPoints = _filledPoints;
    // In the order the tiles were made, as the game has always written them.
    std::vector<std::pair<int32_t, TileSave>> tiles;
    for (int i = 0; i < _board.Cells(); ++i) {
        if (const CoreTile& tile = _board[i]) {
            tiles.push_back({tile.id, {_board.X(i), _board.Y(i), tile.number}});
        }
    }
    std::sort(tiles.begin(), tiles.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [id, tile] : tiles) {
        save.Tiles.push_back(tile);
    }
    save.TurnsData = _turns;
    return save;
}

void GameCore::SetScriptedTiles(std::span<const TileSave> tiles) {
    _board.Clear();
    AddScriptedTiles(tiles);
}

void GameCore::AddScriptedTiles(std::span<const TileSave> tiles) {
    for (const TileSave& tile : tiles) {
        if (tile.X < 0 || tile.X >= _rules.width || tile.Y < 0 || tile.Y >= _board.Rows() ||
            _board[_board.Index(tile.X, tile.Y)]) {
            throw std::invalid_argument("a scripted tile is outside the board or on another");
        }
        MakeTile(_board.Index(tile.X, tile.Y), tile.Number, tile.Y >= _rules.height);
    }
}

std::optional<const char*> GameCore::WhyIllegal(int index1, int index2) const {
    if (_gameOver) {
        return "move after game over";
    }
    if (index1 < 0 || index2 < 0 || index1 >= _board.Cells() || index2 >= _board.Cells()) {
        return "cell index outside the board";
    }
    if (index1 == index2) {
        return "the same cell twice";
    }
    const CoreTile& tile1 = _board[index1];
    const CoreTile& tile2 = _board[index2];
    if (!tile1 || !tile2) {
        return "an empty cell";
    }
    if (tile1.waiting || tile2.waiting) {
        return "a waiting next tile";
    }
    if (_board.X(index1) != _board.X(index2) && _board.Y(index1) != _board.Y(index2)) {
        return "tiles not in one row or column";
    }
    return std::nullopt;
}

void GameCore::UpdateNumbers(int maxNumber) {
    int shift = 0;
    if (maxNumber < _rules.advanceFrom) {
        _nextAdvanceAt = _rules.advanceFrom;
        _nextRemoveNumber = 1;
    } else {
        shift = maxNumber + 1 - _rules.advanceFrom;
        _nextAdvanceAt = maxNumber + 1;
        _nextRemoveNumber = shift + 1;
    }
    _newTiles = maxNumber <= 5 ? 4 : std::min(maxNumber, 10);
    _minValue = _rules.minValueAtStart + shift;
    _maxValue = _rules.maxValueAtStart + shift;
}

// An advance can take all but one tile off the board. No swap is then possible, and the game is
// over rather than waiting for a move that cannot be made.
void GameCore::StartNewTurn() {
    if (!scripted && !_board.HasSwap()) {
        GameOver(true);
        return;
    }
    _turn += 1;
    if (!scripted) {
        CreateNextTiles();
    }
    _scoreAtTurnStart = _score;
}

}  // namespace kolbrisk::core
