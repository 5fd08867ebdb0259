// One turn from the swap to the next turn's tiles: the settled sequence before the next tiles
// drop and the one after, each a loop of "merge every group, then let the board fall", with
// score, combo points and the check values at its end.
#include <algorithm>
#include <stdexcept>

#include "core/GameCore.h"

namespace kolbrisk::core {

const TurnEvents& GameCore::Play(int index1, int index2) {
    if (std::optional<const char*> why = WhyIllegal(index1, index2)) {
        throw std::invalid_argument(*why);
    }
    _events.Clear();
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

    _dropped.clear();
    _preferSwapped = true;
    PlaySequence();
    DropNextTiles();
    for (int i = 0; i < _board.Cells(); ++i) {
        if (_board[i].lost) {
            EndTurn(true);
            return _events;
        }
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
            if (!_board.LineMarks(_rules.height, _lineMarks)) {
                break;
            }
            const std::vector<LineGroup>& groups =
                _finder.FindMarked(_board.Numbers(), _rules.width, _rules.height, _lineMarks);
            if (groups.empty()) {
                break;
            }
            merged = true;
            MergeGroup(groups.front());
        }
        if (!merged) {
            _lastRaised = 0;
            FinishSequence();
            break;
        }
        DropBoardTiles();
        _preferSwapped = false;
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
    e.first = static_cast<uint16_t>(first);
    e.count = static_cast<uint16_t>(_events.tiles.size() - first);
    if (raised.number == _nextAdvanceAt) {
        Advance(raised.id, raised.number);
    }
}

// The last raised tile comes before the swapped tiles: a chain going on from the tile just
// raised raises it again, unless the new group is a crossing.
int GameCore::RaisedCell(const LineGroup& group) {
    const auto cellOf = [this](int index) { return Cell{_board.X(index), _board.Y(index)}; };
    _groupCells.clear();
    _preferredCells.clear();
    _fallenCells.clear();
    for (int k = 0; k < group.size; ++k) {
        _groupCells.push_back(cellOf(group.cells[static_cast<size_t>(k)]));
    }
    const auto prefer = [&](int32_t id) {
        if (const int cell = _board.Find(id); cell >= 0) {
            _preferredCells.push_back(cellOf(cell));
        }
    };
    prefer(_lastRaised);
    if (_preferSwapped) {
        prefer(_swapped1);
        prefer(_swapped2);
    }
    // A fallen tile stays where it fell until the next fall, or leaves the board.
    for (const DroppedTile& dropped : _dropped) {
        if (_board[dropped.cell].id == dropped.id) {
            _fallenCells.push_back(cellOf(dropped.cell));
        }
    }
    const Cell chosen = _designator.Designate(_groupCells, _preferredCells, _fallenCells);
    for (int k = 0; k < group.size; ++k) {
        if (cellOf(group.cells[static_cast<size_t>(k)]) == chosen) {
            return group.cells[static_cast<size_t>(k)];
        }
    }
    return group.cells[0];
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

// Per column, every board tile falls into the gaps below it, found bottom to top. Only the
// columns with a hole can move, and only above it; the rest of the board already stands.
void GameCore::DropBoardTiles() {
    _dropped.clear();
    const std::span<const int> holes = _board.LowestHoles();
    const int lowest = *std::min_element(holes.begin(), holes.end());
    for (int y = lowest; y < _board.Rows(); ++y) {
        for (int x = 0; x < _rules.width; ++x) {
            if (holes[static_cast<size_t>(x)] > y) {
                continue;
            }
            const int from = _board.Index(x, y);
            if (!_board[from] || _board[from].waiting) {
                continue;  // waiting tiles still block the cells they stand on
            }
            const int to = LandingCell(from);
            if (to == from) {
                continue;
            }
            _board.Move(from, to);
            _dropped.push_back({_board[to].id, to});
            TurnEvent& e = Emit(TurnEventType::Fall);
            e.tile = _board[to].id;
            e.from = static_cast<int16_t>(from);
            e.to = static_cast<int16_t>(to);
        }
    }
    _board.ForgetHoles();
}

// The lowest cell a tile at `from` can fall to through empty cells.
int GameCore::LandingCell(int from) const {
    int to = from;
    while (to >= _rules.width && !_board[to - _rules.width]) {
        to -= _rules.width;
    }
    return to;
}

// A standing barrier keeps the waiting tiles where they are and is used up; otherwise they all
// drop, and one that lands above the board is lost.
void GameCore::DropNextTiles() {
    _dropped.clear();
    if (_barriers >= 1) {
        _barriers -= 1;
        Emit(TurnEventType::Blocked).value = _barriers;
        return;
    }
    // Waiting tiles only ever stand above the board.
    for (int y = _rules.height; y < _board.Rows(); ++y) {
        for (int x = 0; x < _rules.width; ++x) {
            const int from = _board.Index(x, y);
            if (!_board[from] || !_board[from].waiting) {
                continue;
            }
            const int to = LandingCell(from);
            CoreTile tile = _board[from];
            _board.Clear(from);
            tile.waiting = false;
            tile.lost = _board.Y(to) >= _rules.height;
            _board.Set(to, tile);
            _dropped.push_back({tile.id, to});
            TurnEvent& e = Emit(TurnEventType::NextTileFall);
            e.tile = tile.id;
            e.from = static_cast<int16_t>(from);
            e.to = static_cast<int16_t>(to);
            if (tile.lost) {
                TurnEvent& lost = Emit(TurnEventType::Lost);
                lost.tile = tile.id;
                lost.to = static_cast<int16_t>(to);
            }
        }
    }
}

// The combo-point row's own recount of the sequence: every group's tiles × number × the number
// of groups, plus the advance's removed tiles, and the highest number a merge made.
void GameCore::FinishSequence() {
    _checkScore += _mergeScore * _groups + (_removed ? _removed->first * _removed->second : 0);
    // The raised numbers are the merged numbers plus one, and the events hold them all.
    for (const TurnEvent& e : _events.events) {
        if (e.type == TurnEventType::Merge) {
            _checkMax = std::max(_checkMax, e.value);
        }
    }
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
    if (_groups >= 2) {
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
