// The bitboard turn. Cells are numbered column by column (bit x * rows + y), so a column is a run
// of bits and falls stay inside it; a row neighbour is `rows` bits away. Only the first group of
// a search is ever merged, and groups sharing a tile share its number, so the search groups the
// lines of the lowest number that has any, in the plain finder's scan order, and stops there.
#include "solver/BitBoardTurn.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <limits>
#include <stdexcept>

#include "engine/DevPause.h"
#include "engine/Log.h"

namespace kolbrisk::solver {

namespace {

constexpr int MAX_CELLS = 64;
// Numbers are kept one mask each from the lowest up; far beyond any game's spread.
constexpr int64_t MAX_NUMBER_RANGE = 4096;
constexpr int MAX_NUMBER = 1 << 24;  // raising never comes near overflow
// Stands in the dump's text for a number of more than one digit, written out when dumping.
constexpr char WIDE = '\0';

char Glyph(int number) {
    return number >= 0 && number <= 9 ? static_cast<char>('0' + number) : WIDE;
}

}  // namespace

bool BitBoardTurn::Fits(const SolverBoard& board) {
    const int rows = board.height + board.nextTilesHeight;
    if (board.width < 1 || rows < 1 || board.width > MAX_CELLS || rows > MAX_CELLS ||
        board.width * rows > MAX_CELLS) {
        return false;
    }
    int lowest = std::numeric_limits<int>::max();
    int highest = std::numeric_limits<int>::min();
    for (const BoardTile& tile : board.tiles) {
        if (tile.x < 0 || tile.y < 0 || tile.x >= board.width || tile.y >= rows) {
            return false;
        }
        lowest = std::min(lowest, tile.number);
        highest = std::max(highest, tile.number);
    }
    return board.tiles.empty() || (lowest > -MAX_NUMBER && highest < MAX_NUMBER &&
                                   int64_t{highest} - lowest <= MAX_NUMBER_RANGE);
}

BitBoardTurn::BitBoardTurn(core::RaisedTileDesignator& raisedTileDesignator)
    : _raisedTileDesignator(raisedTileDesignator) {}

void BitBoardTurn::Build(const SolverBoard& board, const TurnState& state) {
    _state = state;
    _columns = board.width;
    _rows = board.height + board.nextTilesHeight;
    _column = _rows == MAX_CELLS ? ~Mask{0} : One(_rows) - 1;
    _rowZero = 0;
    _columnStarts = 0;
    _textLength = static_cast<size_t>(_rows) * (_columns + 1);
    _built.text.fill('.');
    for (int x = 0; x < _columns; ++x) {
        for (int y = 0; y < _rows; ++y) {
            _rowOf[Bit(x, y)] = static_cast<uint8_t>(y);
            _textAt[Bit(x, y)] = static_cast<uint8_t>((_rows - 1 - y) * (_columns + 1) + x);
        }
        _rowZero |= One(Bit(x, 0));
        for (int y = 0; y + 2 < _rows; ++y) {
            _columnStarts |= One(Bit(x, y));
        }
    }
    for (int y = 0; y < _rows; ++y) {
        _built.text[static_cast<size_t>(y) * (_columns + 1) + _columns] = '\n';
    }

    int lowest = 0;
    int highest = 0;
    if (!board.tiles.empty()) {
        auto [low, high] = std::minmax_element(
            board.tiles.begin(), board.tiles.end(),
            [](const BoardTile& a, const BoardTile& b) { return a.number < b.number; });
        lowest = low->number;
        highest = high->number;
    }
    _lowest = lowest;
    // Every merge raises one number by one and removes at least one tile.
    const size_t numbers = static_cast<size_t>(highest - lowest) + board.tiles.size() + 2;
    _built.occupied = 0;
    _built.next = 0;
    _built.top = highest - lowest;
    _built.numbers.assign(MAX_CELLS, 0);
    _built.byNumber.assign(numbers, 0);
    _tileAt.assign(MAX_CELLS, -1);
    // A later tile in a cell replaces an earlier one, as on the solver grid.
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        const BoardTile& tile = board.tiles[i];
        const int bit = Bit(tile.x, tile.y);
        if ((_built.occupied >> bit) & 1) {
            _built.next &= ~One(bit);
            _built.byNumber[_built.numbers[bit] - _lowest] &= ~One(bit);
        }
        _built.occupied |= One(bit);
        _built.numbers[bit] = tile.number;
        _built.text[_textAt[bit]] = Glyph(tile.number);
        if (tile.nextTile) {
            _built.next |= One(bit);
        } else {
            _built.byNumber[tile.number - _lowest] |= One(bit);
        }
        _tileAt[bit] = tile.nextTile ? -1 : static_cast<int>(i);
    }
    _board = _built;
    _groups.reserve(MAX_CELLS);
}

int BitBoardTurn::BoardTileAt(int x, int y) const {
    return _tileAt[Bit(x, y)];
}

void BitBoardTurn::Simulate(core::Cell cell1, core::Cell cell2, SwapResult& result) {
    _board.occupied = _built.occupied;
    _board.next = _built.next;
    std::copy_n(_built.numbers.begin(), _columns * _rows, _board.numbers.begin());
    std::copy_n(_built.byNumber.begin(), _built.top + 1, _board.byNumber.begin());
    std::fill(_board.byNumber.begin() + _built.top + 1, _board.byNumber.begin() + _board.top + 1,
              0);
    _board.top = _built.top;
    std::copy_n(_built.text.begin(), _textLength, _board.text.begin());

    const int bit1 = Bit(cell1.x, cell1.y);
    const int bit2 = Bit(cell2.x, cell2.y);
    const Mask both = One(bit1) | One(bit2);
    // Equal numbers flip the same mask twice and leave it as it was.
    _board.byNumber[_board.numbers[bit1] - _lowest] ^= both;
    _board.byNumber[_board.numbers[bit2] - _lowest] ^= both;
    std::swap(_board.numbers[bit1], _board.numbers[bit2]);
    std::swap(_board.text[_textAt[bit1]], _board.text[_textAt[bit2]]);
    _swapped1 = bit2;
    _swapped2 = bit1;

    Merge(result);
    Dump(result.DumpedGrid);
}

void BitBoardTurn::Merge(SwapResult& result) {
    _dropped = 0;
    _lastRaised = -1;
    _multiplier = 0;
    _score = 0;
    _preferSwappedTilesInRaising = true;
    MergeAndDrop();
    result.ComboMultiplier1 = _multiplier;
    result.Score1 = _multiplier * _score;

    const bool barrierRaised =
        _multiplier >= 2 && _multiplier + _state.filledPoints >= _state.points;
    if (_state.barriers > 0 || barrierRaised) {
        result.ComboMultiplier2 = 0;  // the drop is not played
        result.Score2 = 0;
        Record(result);
        return;
    }
    _multiplier = 0;
    _score = 0;
    DropTiles(true);
    MergeAndDrop();
    result.ComboMultiplier2 = _multiplier;
    result.Score2 = _multiplier * _score;
    Record(result);
}

void BitBoardTurn::Record(SwapResult& result) const {
    const Mask board = _board.occupied & ~_board.next;
    if (board == 0) {
        throw std::logic_error("No board tile in grid");
    }
    result.Heights.assign(_columns, 0);
    int highest = 0;
    for (int x = 0; x < _columns; ++x) {
        const Mask column = (board >> (x * _rows)) & _column;
        if (column != 0) {
            const int height = MAX_CELLS - std::countl_zero(column);
            result.Heights[x] = height;
            highest = std::max(highest, height);
        }
    }
    result.MaxHeight = highest - 1;
    result.RemainingTiles = std::popcount(board);
}

void BitBoardTurn::MergeAndDrop() {
    while (MergeAllGroups()) {
        _preferSwappedTilesInRaising = false;
        DropTiles(false);
    }
    _lastRaised = -1;
}

bool BitBoardTurn::MergeAllGroups() {
    bool merged = false;
    int searches = 0;
    Group group;
    for (;;) {
        searches += 1;
        if (searches > MAX_SEARCHES_PER_PASS) {
            engine::Log("Too many iterations");
            engine::RequestDevPause();
        }
        if (!FindFirstGroup(group)) {
            return merged;
        }
        merged = true;
        MergeGroup(group);
    }
}

// Lines of three are cells whose two neighbours on one side carry the same number.
bool BitBoardTurn::FindFirstGroup(Group& group) {
    const int h = _rows;
    for (int k = 0; k <= _board.top; ++k) {
        const Mask m = _board.byNumber[k];
        // Boards narrower than three columns have no row line (and rows too tall to shift by).
        const Mask rowStarts = _columns >= 3 ? m & (m >> h) & (m >> (2 * h)) : 0;
        const Mask columnStarts = m & (m >> 1) & (m >> 2) & _columnStarts;
        if ((rowStarts | columnStarts) == 0) {
            continue;
        }
        group.number = _lowest + k;
        GroupLines(rowStarts | (rowStarts << h) | (rowStarts << (2 * h)),
                   columnStarts | (columnStarts << 1) | (columnStarts << 2), group);
        return true;
    }
    return false;
}

// The plain finder's grouping for one number: every line cell in scan order (rows upwards, each
// from the left); a crossing cell finds both its lines, a cell on one line finds that line unless
// another cell found it already; equal sets are kept once; then the overlap removal.
void BitBoardTurn::GroupLines(Mask rowLines, Mask columnLines, Group& group) {
    // Without a crossing the lines are apart and each is its own group, found at its first cell:
    // the group is the line that starts first in scan order. A start is a line's leftmost cell in
    // a row, its bottom cell in a column.
    if ((rowLines & columnLines) == 0) {
        const Mask starts =
            (rowLines & ~(rowLines << _rows)) | (columnLines & ~((columnLines << 1) & ~_rowZero));
        int y = 0;
        while ((starts & (_rowZero << y)) == 0) {
            y += 1;
        }
        const int first = std::countr_zero(starts & (_rowZero << y));
        group.cells = ((rowLines >> first) & 1) != 0 ? RowRun(rowLines, first)
                                                     : ColumnRun(columnLines, first);
        group.start = first;
        group.crossing = false;
        return;
    }
    _groups.clear();
    const Mask lines = rowLines | columnLines;
    Mask foundRows = 0;
    Mask foundColumns = 0;
    for (int y = 0; y < _rows; ++y) {
        for (Mask row = lines & (_rowZero << y); row != 0; row &= row - 1) {
            const int bit = std::countr_zero(row);
            const bool onRow = ((rowLines >> bit) & 1) != 0;
            const bool onColumn = ((columnLines >> bit) & 1) != 0;
            Mask cells = 0;
            if (onRow && onColumn) {
                cells = RowRun(rowLines, bit) | ColumnRun(columnLines, bit);
            } else if (onRow) {
                if ((foundRows >> bit) & 1) {
                    continue;
                }
                cells = RowRun(rowLines, bit);
                foundRows |= cells;
            } else {
                if ((foundColumns >> bit) & 1) {
                    continue;
                }
                cells = ColumnRun(columnLines, bit);
                foundColumns |= cells;
            }
            if (std::none_of(_groups.begin(), _groups.end(),
                             [cells](const Group& g) { return g.cells == cells; })) {
                _groups.push_back({cells, bit, onRow && onColumn, group.number});
            }
        }
    }
    // The first overlapping pair, in list order, loses its smaller group, or the earlier of two
    // of equal size; until no two groups share a tile.
    for (bool removed = true; removed && _groups.size() > 1;) {
        removed = false;
        for (size_t i = 0; i < _groups.size() && !removed; ++i) {
            for (size_t j = 0; j < _groups.size(); ++j) {
                if (i == j || (_groups[i].cells & _groups[j].cells) == 0) {
                    continue;
                }
                const bool firstLarger =
                    std::popcount(_groups[i].cells) > std::popcount(_groups[j].cells);
                _groups.erase(_groups.begin() + static_cast<long>(firstLarger ? j : i));
                removed = true;
                break;
            }
        }
    }
    group = _groups.front();
}

BitBoardTurn::Mask BitBoardTurn::RowRun(Mask rowLines, int bit) const {
    Mask run = One(bit);
    for (int c = bit - _rows; c >= 0 && ((rowLines >> c) & 1); c -= _rows) {
        run |= One(c);
    }
    for (int c = bit + _rows; c < _columns * _rows && ((rowLines >> c) & 1); c += _rows) {
        run |= One(c);
    }
    return run;
}

BitBoardTurn::Mask BitBoardTurn::ColumnRun(Mask columnLines, int bit) const {
    const int bottom = bit - _rowOf[bit];
    Mask run = One(bit);
    for (int c = bit - 1; c >= bottom && ((columnLines >> c) & 1); --c) {
        run |= One(c);
    }
    for (int c = bit + 1; c < bottom + _rows && ((columnLines >> c) & 1); ++c) {
        run |= One(c);
    }
    return run;
}

void BitBoardTurn::MergeGroup(const Group& group) {
    const int k = group.number - _lowest;
    _multiplier += 1;
    _score += std::popcount(group.cells) * group.number;
    const int raised = GetRaisedCell(group);
    _board.byNumber[k] &= ~group.cells;
    _board.byNumber[k + 1] |= One(raised);
    _board.top = std::max(_board.top, k + 1);
    Clear(group.cells & ~One(raised));
    SetNumber(raised, group.number + 1);
    _lastRaised = raised;
    if (group.number + 1 == _state.nextAdvanceAt) {
        RemoveNumber(_state.nextRemoveNumber);
    }
}

// The designator's rules for the groups the finder makes: a crossing raises its crossing cell
// (where the group was found), then the preferred cells in order, then a column's top tile, then
// the designator's row rule.
int BitBoardTurn::GetRaisedCell(const Group& group) {
    if (group.crossing) {
        return group.start;
    }
    const auto contains = [&group](int bit) { return bit >= 0 && ((group.cells >> bit) & 1); };
    if (contains(_lastRaised)) {
        return _lastRaised;
    }
    if (_preferSwappedTilesInRaising) {
        if (contains(_swapped1)) {
            return _swapped1;
        }
        if (contains(_swapped2)) {
            return _swapped2;
        }
    }
    const int first = std::countr_zero(group.cells);
    const int bottom = first - _rowOf[first];
    if ((group.cells & ~(_column << bottom)) == 0) {
        return MAX_CELLS - 1 - std::countl_zero(group.cells);
    }
    const int length = std::popcount(group.cells);
    uint64_t fallen = 0;
    for (int i = 0; i < length; ++i) {
        if ((_dropped >> (first + i * _rows)) & 1) {
            fallen |= uint64_t{1} << i;
        }
    }
    return first + _raisedTileDesignator.GetHLineIndex(length, fallen) * _rows;
}

// Board tiles and waiting next tiles alike.
void BitBoardTurn::RemoveNumber(int number) {
    Mask removed = 0;
    const int64_t k = int64_t{number} - _lowest;
    if (k >= 0 && k < static_cast<int64_t>(_board.byNumber.size())) {
        removed = _board.byNumber[k];
        _board.byNumber[k] = 0;
    }
    for (Mask next = _board.next; next != 0; next &= next - 1) {
        const int bit = std::countr_zero(next);
        if (_board.numbers[bit] == number) {
            removed |= One(bit);
        }
    }
    Clear(removed);
    _board.next &= ~removed;
}

void BitBoardTurn::SetNumber(int bit, int number) {
    _board.numbers[bit] = number;
    _board.text[_textAt[bit]] = Glyph(number);
}

// Empties the cells in the occupancy and the text; the masks by number are the caller's.
void BitBoardTurn::Clear(Mask cells) {
    _board.occupied &= ~cells;
    for (; cells != 0; cells &= cells - 1) {
        _board.text[_textAt[std::countr_zero(cells)]] = '.';
    }
}

// Tiles whose next-tile flag is `nextTiles` fall until they rest on a tile or the bottom row;
// the others stay and hold up what lands on them. Only columns where such a tile has an empty
// cell right below it change.
void BitBoardTurn::DropTiles(bool nextTiles) {
    _dropped = 0;
    const Mask movers = nextTiles ? _board.next : _board.occupied & ~_board.next;
    Mask falling = movers & ~(_board.occupied << 1) & ~_rowZero;
    while (falling != 0) {
        const int bit = std::countr_zero(falling);
        const int x = (bit - _rowOf[bit]) / _rows;
        DropColumn(x, movers, nextTiles);
        falling &= ~(_column << (x * _rows));
    }
    if (nextTiles) {
        // From now on every tile counts as a board tile, also one that found no room.
        for (Mask next = _board.next; next != 0; next &= next - 1) {
            const int bit = std::countr_zero(next);
            _board.byNumber[_board.numbers[bit] - _lowest] |= One(bit);
        }
        _board.next = 0;
    }
}

void BitBoardTurn::DropColumn(int x, Mask movers, bool nextTiles) {
    const int base = x * _rows;
    int landing = std::countr_zero(~((_board.occupied >> base) & _column));
    for (int y = landing + 1; y < _rows; ++y) {
        const int from = base + y;
        if (((_board.occupied >> from) & 1) == 0) {
            continue;
        }
        if (((movers >> from) & 1) == 0) {
            landing = y + 1;
            continue;
        }
        const int to = base + landing;
        landing += 1;
        const Mask change = One(from) | One(to);
        const int number = _board.numbers[from];
        SetNumber(to, number);
        _board.text[_textAt[from]] = '.';
        _board.occupied ^= change;
        if (nextTiles) {
            _board.next ^= change;
        } else {
            _board.byNumber[number - _lowest] ^= change;
        }
        _dropped |= One(to);
        if (_lastRaised == from) {
            _lastRaised = to;
        }
    }
}

// The solver grid's dump. While every number has one digit it is the kept text as it stands;
// otherwise each wide number is written out in place.
void BitBoardTurn::Dump(std::string& text) {
    const char* const kept = _board.text.data();
    if (_lowest >= 0 && _lowest + _board.top <= 9) {
        text.assign(kept, _textLength);  // one allocation of the exact size
        return;
    }
    constexpr size_t MAX_DIGITS = 11;  // "-2147483648"
    std::string& wide = _wideDump;
    wide.resize(_textLength * MAX_DIGITS);
    char* const begin = wide.data();
    char* const end = begin + wide.size();
    char* out = begin;
    for (size_t i = 0; i < _textLength; ++i) {
        if (kept[i] != WIDE) {
            *out++ = kept[i];
            continue;
        }
        const int y = _rows - 1 - static_cast<int>(i) / (_columns + 1);
        const int x = static_cast<int>(i) % (_columns + 1);
        out = std::to_chars(out, end, _board.numbers[Bit(x, y)]).ptr;
    }
    text.assign(begin, static_cast<size_t>(out - begin));
}

}  // namespace kolbrisk::solver
