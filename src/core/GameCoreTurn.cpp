// One turn from the swap to the next turn's tiles: the settled sequence before the next tiles
// drop and the one after, each a loop of "merge every group, then let the board fall", with
// score, combo points and the check values at its end.
#include <algorithm>
#include <bit>
#include <limits>
#include <stdexcept>

#include "core/GameCore.h"

namespace kolbrisk::core {

const TurnEvents& GameCore::Play(int index1, int index2) {
    if (std::optional<const char*> why = WhyIllegal(index1, index2)) {
        throw std::invalid_argument(*why);
    }
    _events.Clear();
    _raisedMax = std::numeric_limits<int>::min();
    _turns.push_back({static_cast<uint8_t>(index1), static_cast<uint8_t>(index2), 0});
    const CoreTile dragged = _board[index1];
    _board.Set(index1, _board[index2]);
    _board.Set(index2, dragged);
    _swapped1 = _board[index2].id;
    _swapped2 = _board[index1].id;
    TurnEvent& swap = Emit(TurnEventType::Swap);
    swap.tile = _swapped1;
    swap.other = _swapped2;
    swap.from = static_cast<int16_t>(index1);
    swap.to = static_cast<int16_t>(index2);

    std::fill(_fallenId.begin(), _fallenId.end(), 0);
    _preferSwapped = true;
    PlaySequence();
    // Only this drop loses tiles: a lost tile ends the game.
    if (DropNextTiles()) {
        EndTurn(true);
        return _events;
    }
    PlaySequence();
    EndTurn(false);
    return _events;
}

// Merges until nothing merges, the board falling after each round; the swapped tiles are
// preferred as raised tiles until the first fall.
void GameCore::PlaySequence() {
    _mergeScore = 0;
    _groups = 0;
    _advanceScore = 0;
    _removed.reset();
    for (;;) {
        bool merged = false;
        // Only the first group merges before the board is searched again: a merge changes it.
        for (;;) {
            if (!_board.LineCells(_rules.height, _rowLines, _columnLines)) {
                break;
            }
            const LineGroup* group = _finder.FindFirst(_board.Numbers(), _rules.width,
                                                       _rules.height, _rowLines, _columnLines);
            if (group == nullptr) {
                break;
            }
            merged = true;
            MergeGroup(*group);
        }
        if (!merged) {
            _lastRaised = 0;
            FinishSequence();
            break;
        }
        DropBoardTiles();
        _preferSwapped = false;
        // The screen counts the score up round by round, rather than leaving it still for the
        // whole cascade.
        TurnEvent& rising = Emit(TurnEventType::ScoreRising);
        rising.value = _advanceScore + _mergeScore * _groups;
        rising.number = _groups;
        rising.other = _score + rising.value;
    }
    ApplySequenceScore();
}

void GameCore::MergeGroup(const LineGroup& group) {
    const int number = group.number;
    _mergeScore += group.size * number;
    _groups += 1;
    const int raisedCell = RaisedCell(group);
    const CoreTile& raised = _board[raisedCell];
    _lastRaised = raised.id;
    const size_t first = _events.tiles.size();
    EmitTile(raised.id, raisedCell, number);
    for (int k = 0; k < group.size; ++k) {
        const int cell = group.cells[static_cast<size_t>(k)];
        if (cell != raisedCell) {
            EmitTile(_board[cell].id, cell, number);
            _board.Clear(cell);
        }
    }
    _board.SetNumber(raisedCell, number + 1);
    TurnEvent& e = Emit(TurnEventType::Merge);
    e.tile = raised.id;
    e.to = static_cast<int16_t>(raisedCell);
    e.number = number;
    e.value = raised.number;
    _raisedMax = std::max(_raisedMax, e.value);
    e.first = static_cast<uint16_t>(first);
    e.count = static_cast<uint16_t>(_events.tiles.size() - first);
    if (raised.number == _nextAdvanceAt) {
        Advance(raised.id, raised.number);
    }
}

// A crossing raises its crossing tile; then the last raised tile comes before the swapped tiles
// (a chain going on from the tile just raised raises it again); then a column raises its top
// tile; and a row its table's tile, by which of its tiles fell.
int GameCore::RaisedCell(const LineGroup& group) {
    const std::span<const int16_t> cells(group.cells.data(), static_cast<size_t>(group.size));
    const int y0 = _board.Y(cells[0]);
    const int x0 = _board.X(cells[0]);
    const bool oneRow =
        std::all_of(cells.begin(), cells.end(), [&](int c) { return _board.Y(c) == y0; });
    const bool oneColumn =
        std::all_of(cells.begin(), cells.end(), [&](int c) { return _board.X(c) == x0; });
    const auto holds = [&](int x, int y) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](int c) { return _board.X(c) == x && _board.Y(c) == y; });
    };
    if (!oneRow && !oneColumn) {
        for (const int c : cells) {
            const int x = _board.X(c);
            const int y = _board.Y(c);
            if ((holds(x - 1, y) || holds(x + 1, y)) && (holds(x, y + 1) || holds(x, y - 1))) {
                return c;
            }
        }
    }
    for (const int32_t id :
         {_lastRaised, _preferSwapped ? _swapped1 : 0, _preferSwapped ? _swapped2 : 0}) {
        for (const int c : cells) {
            if (id != 0 && _board[c].id == id) {
                return c;
            }
        }
    }
    if (oneColumn) {
        return *std::max_element(cells.begin(), cells.end(),
                                 [&](int a, int b) { return _board.Y(a) < _board.Y(b); });
    }
    if (!oneRow) {
        throw std::logic_error("Not horizontal line");
    }
    // The row's tiles from the left are the set bits of `columns`: a tile's place in the row
    // pattern is the count of group columns left of it.
    uint64_t columns = 0;
    for (const int c : cells) {
        columns |= uint64_t{1} << _board.X(c);
    }
    uint64_t fallen = 0;
    for (const int c : cells) {
        // A fallen tile stays where it fell until the next fall, or leaves the board.
        if (_fallenId[static_cast<size_t>(c)] != 0 &&
            _fallenId[static_cast<size_t>(c)] == _board[c].id) {
            const uint64_t left = columns & ((uint64_t{1} << _board.X(c)) - 1);
            fallen |= uint64_t{1} << std::popcount(left);
        }
    }
    uint64_t from = columns;
    for (int k = RaisedTileDesignator::HLineIndex(group.size, fallen); k > 0; --k) {
        from &= from - 1;
    }
    return _board.Index(std::countr_zero(from), y0);
}

// Every tile of the lowest number leaves the board, waiting ones too, and is paid for; the
// range of new numbers moves up by one.
void GameCore::Advance(int32_t raised, int reached) {
    const size_t advance = _events.events.size();
    Emit(TurnEventType::Advance);
    _events.events[advance].tile = raised;
    _events.events[advance].number = reached;
    const int number = _nextRemoveNumber;
    const size_t first = _events.tiles.size();
    for (int i = 0; i < _board.Cells(); ++i) {
        if (_board[i] && _board[i].number == number) {
            EmitTile(_board[i].id, i, number);
            _board.Clear(i);
        }
    }
    const int count = static_cast<int>(_events.tiles.size() - first);
    if (count > 0) {
        _removed = std::pair{count, number};
    }
    // A later advance of the same sequence replaces the payment, even one that removed nothing.
    _advanceScore = number * count;
    TurnEvent& removed = Emit(TurnEventType::AdvanceRemoved);
    removed.number = number;
    removed.first = static_cast<uint16_t>(first);
    removed.count = static_cast<uint16_t>(count);
    UpdateNumbers(reached);
    _events.events[advance].value = _nextAdvanceAt;
}

// Every board tile falls into the gaps below it; the tiles that fell are the row rule's
// fallen tiles until the next drop.
void GameCore::DropBoardTiles() {
    std::fill(_fallenId.begin(), _fallenId.end(), 0);
    for (const BoardFall& fall : _board.DropBoardTiles()) {
        _fallenId[static_cast<size_t>(fall.to)] = fall.id;
        TurnEvent& e = Emit(TurnEventType::Fall);
        e.tile = fall.id;
        e.from = fall.from;
        e.to = fall.to;
    }
}

// A standing barrier keeps the waiting tiles where they are and is used up; otherwise they all
// drop, and one that lands above the board is lost. Whether one was.
bool GameCore::DropNextTiles() {
    std::fill(_fallenId.begin(), _fallenId.end(), 0);
    if (_barriers >= 1) {
        _barriers -= 1;
        Emit(TurnEventType::Blocked).value = _barriers;
        return false;
    }
    bool anyLost = false;
    for (const BoardFall& fall : _board.DropWaitingTiles()) {
        _fallenId[static_cast<size_t>(fall.to)] = fall.id;
        TurnEvent& e = Emit(TurnEventType::NextTileFall);
        e.tile = fall.id;
        e.from = fall.from;
        e.to = fall.to;
        if (fall.lost) {
            anyLost = true;
            TurnEvent& lost = Emit(TurnEventType::Lost);
            lost.tile = fall.id;
            lost.to = fall.to;
        }
    }
    return anyLost;
}

// The combo-point row's own recount of the sequence: every group's tiles × number × the number
// of groups, plus the advance's removed tiles, and the highest number a merge made.
void GameCore::FinishSequence() {
    _checkScore += _mergeScore * _groups + (_removed ? _removed->first * _removed->second : 0);
    // The highest raised number of the turn so far, as its merge events hold them.
    _checkMax = std::max(_checkMax, _raisedMax);
    TurnEvent& e = Emit(TurnEventType::ChecksUpdated);
    e.value = _checkScore;
    e.number = _checkMax;
}

// The sequence's gain; a combo of two groups or more fills a point per group, and each full row
// raises a barrier and starts empty again with what is left over.
void GameCore::ApplySequenceScore() {
    const int gain = _advanceScore + _mergeScore * _groups;
    _score += gain;
    TurnEvent& e = Emit(TurnEventType::ScoreGain);
    e.value = gain;
    e.number = _groups;
    e.other = _score;
    if (IsCombo(e)) {
        int left = _groups;
        for (;;) {
            const int count = std::min(_rules.points - _filledPoints, left);
            left -= count;
            _filledPoints += count;
            TurnEvent& points = Emit(TurnEventType::ComboPoints);
            points.number = count;
            points.value = _filledPoints;
            if (_filledPoints != _rules.points) {
                break;
            }
            _barriers += 1;
            _filledPoints = 0;
            Emit(TurnEventType::BarrierRaised).value = _barriers;
        }
    }
    _mergeScore = 0;
    _groups = 0;
    _advanceScore = 0;
}

void GameCore::EndTurn(bool gameOver) {
    // The low 16 bits, as the move record keeps them.
    _turns.back().Score = static_cast<int16_t>(static_cast<uint16_t>(
        static_cast<uint32_t>(_score) - static_cast<uint32_t>(_scoreAtTurnStart)));
    if (gameOver) {
        GameOver(false);
    } else {
        StartNewTurn();
    }
}

void GameCore::GameOver(bool noSwap) {
    _gameOver = true;
    Emit(TurnEventType::GameOver).value = noSwap ? 1 : 0;
}

}  // namespace kolbrisk::core
