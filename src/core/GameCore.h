// One game as a plain value: the cells with their tiles, the next tiles, the random source,
// score, combo points and barriers, the advance numbers, the combo-point row's check values and
// the move list. Play() runs a whole turn at once and reports what happened in order; there is
// no engine, no clock and no scene here, and nothing shared with any other game, so games can be
// played on as many threads as there are.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/Board.h"
#include "core/CoreRules.h"
#include "core/GameSave.h"
#include "core/LineFinder.h"
#include "core/Random.h"
#include "core/RaisedTileDesignator.h"
#include "core/TurnEvents.h"

namespace kolbrisk::core {

class GameCore {
public:
    // Start blocks drawn before a new game gives up. Every live state of the random source finds
    // a block without a line within 263 draws (kolbrisk-startscan walks them all), so only a
    // broken random source reaches this.
    static constexpr int MAX_START_DRAWS = 1000;
    // Far beyond what any game reaches (numbers in the tens, scores in the millions), and low
    // enough that the board's score and number arithmetic cannot overflow from there.
    static constexpr int MAX_SAVED_NUMBER = 10000;
    static constexpr int MAX_SAVED_SCORE = 1000000000;
    // Over thirty years of play; above it the booked time no longer rounds back into an int.
    static constexpr int MAX_SAVED_TIME_SECONDS = 1000000000;

    // Throws std::invalid_argument for settings the board cannot hold.
    explicit GameCore(const CoreRules& rules = {});

    // A new game from `seed`: the start block, then the first turn's next tiles. Throws
    // std::invalid_argument for a dead seed.
    void NewGame(int32_t seed);
    // The game a save file holds, restored as the game screen restores it: the check maximum,
    // the advance numbers and the new tiles per turn are worked out from the board again, so a
    // restored game can differ from the same game played without a break. The caller has
    // checked the save's plausibility; a tile outside the cells or two in one cell throws
    // std::invalid_argument.
    void Restore(const GameSave& save);
    // Why a save cannot be a game played on `rules`' board, in the words a log would give; none
    // when it can be played. This is the one test of a save file: whatever it lets through,
    // Restore takes without a throw and Play keeps within the board's arithmetic.
    static std::optional<const char*> WhyUnplayable(const GameSave& save, const CoreRules& rules);
    // The save the game keeps at the start of the present turn; play time is the caller's.
    GameSave Save() const;

    // A scripted game (the tutorial's): every count and number as in a new game from `seed`, the
    // board exactly as given, and no next tiles drawn while `scripted` stays on; the script adds
    // each turn's waiting tiles itself. Tiles at the board's height or above are waiting tiles.
    void StartScripted(int32_t seed, std::span<const TileSave> tiles);
    void SetScriptedTiles(std::span<const TileSave> tiles);
    // Throws std::invalid_argument for a tile outside the cells or on another.
    void AddScriptedTiles(std::span<const TileSave> tiles);
    bool scripted = false;

    // Why the swap of the tiles at two cell indices (x + y × width) cannot be played, in the
    // words the replay tool prints; none when it can.
    std::optional<const char*> WhyIllegal(int index1, int index2) const;
    // Plays the swap to the end of its turn: merges, falls, the advance, the next tiles' drop or
    // a barrier, score, combo points, the next turn's tiles or game over. Throws
    // std::invalid_argument with WhyIllegal's words for an illegal move; std::logic_error when
    // a rule finds the game in a state it cannot be in.
    const TurnEvents& Play(int index1, int index2);

    const CoreRules& Rules() const { return _rules; }
    const Board& Cells() const { return _board; }
    const TurnEvents& LastTurn() const { return _events; }
    const std::vector<TurnData>& Turns() const { return _turns; }
    int32_t Seed() const { return _seed; }
    int64_t RandomState() const { return _random.State(); }
    bool IsGameOver() const { return _gameOver; }
    int Score() const { return _score; }
    int MaxNumber() const { return _board.MaxNumber(); }
    int Barriers() const { return _barriers; }
    int FilledPoints() const { return _filledPoints; }
    int CheckScore() const { return _checkScore; }
    int CheckMax() const { return _checkMax; }
    int NextAdvanceAt() const { return _nextAdvanceAt; }
    int NextRemoveNumber() const { return _nextRemoveNumber; }
    int NewTiles() const { return _newTiles; }
    int MinValue() const { return _minValue; }
    int MaxValue() const { return _maxValue; }
    // Turns begun since the game started or was restored.
    int Turn() const { return _turn; }

private:
    int32_t MakeTile(int cell, int number, bool waiting) {
        const int32_t id = _nextId++;
        _board.Set(cell, CoreTile{id, number, waiting, false});
        return id;
    }
    void ResetGame(int32_t seed);
    void CreateStartBlock();
    void UpdateNumbers(int maxNumber);
    void StartNewTurn();
    void CreateNextTiles();
    void CountNextTilesPerColumn();
    void PrepareDropCheck();
    bool NextTilesMatchAfterDrop();
    void RedrawNextTiles();

    void PlaySequence();
    void MergeGroup(const LineGroup& group);
    int RaisedCell(const LineGroup& group);
    void Advance(int32_t raised, int reached);
    void DropBoardTiles();
    bool DropNextTiles();
    void FinishSequence();
    void ApplySequenceScore();
    void EndTurn(bool gameOver);
    void GameOver(bool noSwap);

    // In the header, so that a turn's many events cost no call each.
    TurnEvent& Emit(TurnEventType type) {
        TurnEvent& e = _events.events.emplace_back();
        e.type = type;
        return e;
    }
    void EmitTile(int32_t id, int cell, int number) {
        _events.tiles.push_back({id, static_cast<int16_t>(cell), number});
    }

    CoreRules _rules;
    Board _board;
    Random _random;
    LineFinder _finder;
    TurnEvents _events;
    std::vector<TurnData> _turns;

    int32_t _seed = 0;
    int32_t _nextId = 1;
    bool _gameOver = false;
    int _turn = 0;
    int _score = 0;
    int _scoreAtTurnStart = 0;
    int _barriers = 0;
    int _filledPoints = 0;
    int _checkScore = 0;
    int _checkMax = 3;
    int _nextAdvanceAt = 6;
    int _nextRemoveNumber = 1;
    int _newTiles = 4;
    int _minValue = 1;
    int _maxValue = 3;

    // The turn in progress: the swapped tiles and the last raised one, followed by id through
    // their falls; the tiles the latest drop moved; the settled sequence's accumulators.
    int32_t _swapped1 = 0;
    int32_t _swapped2 = 0;
    int32_t _lastRaised = 0;
    bool _preferSwapped = false;
    std::vector<int32_t> _fallenId;  // per cell, the tile that fell there in the latest drop, or 0
    int _mergeScore = 0;
    int _groups = 0;
    int _advanceScore = 0;
    int _raisedMax = 0;                           // the highest number a merge raised this turn
    std::optional<std::pair<int, int>> _removed;  // (count, number) of the sequence's advance

    // Working space, kept so that a turn allocates nothing.
    std::vector<int> _numbers;
    std::vector<uint64_t> _lineMarks;  // per playing row
    std::vector<uint64_t> _rowLines;
    std::vector<uint64_t> _columnLines;
    std::vector<int> _heights;
    std::vector<int> _landing;  // column heights while the next tiles are drawn
    // The turn's new tiles in the order they were made, for the redraw check: the cell each
    // waits in, the cell it lands on in the playing rows (-1 for higher up) and its number.
    struct NextTile {
        int cell;
        int landing;
        int32_t number;
        int x;
        // Around the landing cell, the cells two and one to the left, one and two to the right,
        // two and one below, one and two above; the check's empty sentinel where the playing
        // rows end.
        std::array<int, 8> around;
    };
    std::vector<NextTile> _nextTiles;
    bool _restHasLine = false;
    std::vector<int> _counts;
};

}  // namespace kolbrisk::core
