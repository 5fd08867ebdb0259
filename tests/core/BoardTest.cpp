// The board's kept pairs of equal numbers against a plain search of its cells, after every kind
// of change a game makes (drops too, against plain steps), on the playing board's edges and with
// waiting rows above it.
#include <gtest/gtest.h>
#include <cstdint>
#include <span>
#include <vector>

#include "core/Board.h"
#include "core/LineFinder.h"
#include "core/Random.h"

namespace kolbrisk::core {
namespace {

// A drop as plain steps: cell by cell, rows from the bottom, each tile that moves walks down
// through the empty cells below it.
std::vector<BoardFall> PlainDrop(std::vector<CoreTile>& cells, int width, int height,
                                 bool waiting) {
    std::vector<BoardFall> falls;
    const int count = static_cast<int>(cells.size());
    for (int from = 0; from < count; ++from) {
        CoreTile tile = cells[static_cast<size_t>(from)];
        if (!tile || tile.waiting != waiting) {
            continue;
        }
        int to = from;
        while (to >= width && !cells[static_cast<size_t>(to - width)]) {
            to -= width;
        }
        if (to == from && !waiting) {
            continue;
        }
        cells[static_cast<size_t>(from)] = {};
        if (waiting) {
            tile.waiting = false;
            tile.lost = to / width >= height;
        }
        cells[static_cast<size_t>(to)] = tile;
        falls.push_back({tile.id, static_cast<int16_t>(from), static_cast<int16_t>(to), tile.lost});
    }
    return falls;
}

// Few numbers on a small board, so that lines, crossings and their undoing are frequent.
TEST(BoardTest, KeptLinesMatchAPlainSearchAfterEveryChange) {
    struct Size {
        int width;
        int height;
        int nextHeight;
    };
    for (const Size size : {Size{6, 7, 2}, Size{3, 3, 1}, Size{9, 5, 3}}) {
        Board board(size.width, size.height, size.nextHeight);
        Random random;
        random.SetSeed(size.width * 100 + size.height);
        LineFinder plain;
        LineFinder kept;
        std::vector<uint64_t> marks(static_cast<size_t>(size.height));
        std::vector<uint64_t> rowLines(static_cast<size_t>(size.height));
        std::vector<uint64_t> columnLines(static_cast<size_t>(size.height));
        int32_t id = 1;
        for (int step = 0; step < 20000; ++step) {
            const int cell = random.Range(0, board.Cells() - 1);
            const int change = random.Range(0, 20);
            if (change >= 19) {
                // Waiting tiles only ever stand above the board; a board tile there (one that
                // found no room) holds up what stands on it.
                for (int i = 0; i < board.Cells(); ++i) {
                    if (board[i].waiting && board.Y(i) < size.height) {
                        board.Clear(i);
                    }
                }
                std::vector<CoreTile> cells;
                for (int i = 0; i < board.Cells(); ++i) {
                    cells.push_back(board[i]);
                }
                const bool waiting = change == 20;
                const std::vector<BoardFall> want =
                    PlainDrop(cells, size.width, size.height, waiting);
                const std::span<const BoardFall> got =
                    waiting ? board.DropWaitingTiles() : board.DropBoardTiles();
                ASSERT_EQ(got.size(), want.size()) << "step " << step;
                for (size_t f = 0; f < want.size(); ++f) {
                    ASSERT_EQ(got[f].id, want[f].id) << "step " << step << ", fall " << f;
                    ASSERT_EQ(got[f].from, want[f].from) << "step " << step << ", fall " << f;
                    ASSERT_EQ(got[f].to, want[f].to) << "step " << step << ", fall " << f;
                    ASSERT_EQ(got[f].lost, want[f].lost) << "step " << step << ", fall " << f;
                }
                for (int i = 0; i < board.Cells(); ++i) {
                    ASSERT_EQ(board[i].id, cells[static_cast<size_t>(i)].id) << "step " << step;
                    ASSERT_EQ(board[i].waiting, cells[static_cast<size_t>(i)].waiting);
                    ASSERT_EQ(board.Numbers()[static_cast<size_t>(i)], board[i].number);
                }
            }
            switch (change % 4) {
                case 0:
                    board.Set(cell,
                              {id++, random.Range(1, 3),
                               board.Y(cell) >= size.height && random.Range(0, 3) != 0, false});
                    break;
                case 1:
                    board.Clear(cell);
                    break;
                case 2:
                    if (board[cell]) {
                        board.SetNumber(cell, random.Range(1, 3));
                    }
                    break;
                default:
                    if (const int to = random.Range(0, board.Cells() - 1); to != cell && board[cell]) {
                        board.Move(cell, to);
                    }
            }
            const std::vector<LineGroup> want = plain.Find(board.Numbers(), size.width, size.height);
            const bool any = board.LineMarks(size.height, marks);
            ASSERT_EQ(any, LineFinder::AnyLine(board.Numbers(), size.width, size.height))
                << "step " << step << "\n" << board.Dump();
            const std::vector<LineGroup>& got =
                kept.FindMarked(board.Numbers(), size.width, size.height, marks);
            ASSERT_EQ(got.size(), want.size()) << "step " << step << "\n" << board.Dump();
            for (size_t g = 0; g < want.size(); ++g) {
                ASSERT_EQ(got[g].number, want[g].number) << "step " << step;
                ASSERT_EQ(got[g].size, want[g].size) << "step " << step;
                ASSERT_EQ(got[g].cells, want[g].cells) << "step " << step;
            }
            // Column heights from the kept bits, against a walk down each column.
            std::vector<int> heights(static_cast<size_t>(size.width));
            board.ColumnHeights(heights);
            for (int x = 0; x < size.width; ++x) {
                int want = 0;
                for (int y = board.Rows() - 1; y >= 0 && want == 0; --y) {
                    want =
                        board[board.Index(x, y)] && !board[board.Index(x, y)].waiting ? y + 1 : 0;
                }
                ASSERT_EQ(heights[static_cast<size_t>(x)], want)
                    << "step " << step << ", column " << x;
            }
            // What a turn merges next, found from the row and column lines apart.
            ASSERT_EQ(board.LineCells(size.height, rowLines, columnLines), any);
            const LineGroup* first =
                kept.FindFirst(board.Numbers(), size.width, size.height, rowLines, columnLines);
            ASSERT_EQ(first != nullptr, !want.empty()) << "step " << step;
            if (first != nullptr) {
                ASSERT_EQ(first->number, want.front().number) << "step " << step;
                ASSERT_EQ(first->size, want.front().size) << "step " << step;
                ASSERT_EQ(first->cells, want.front().cells) << "step " << step << "\n"
                                                            << board.Dump();
            }
        }
    }
}

// A tile can only fall above a hole the board has noted since it last settled.
TEST(BoardTest, HolesAreNotedWhereATileLeavesOrStandsOnNothing) {
    Board board(3, 4, 1);
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(board.LowestHoles()[static_cast<size_t>(x)], 0) << "a new board may hold anything";
    }
    board.Set(board.Index(0, 0), {1, 1, false, false});
    board.Set(board.Index(0, 1), {2, 2, false, false});
    board.Set(board.Index(2, 3), {3, 2, false, false});  // above three empty cells
    board.Set(board.Index(1, 4), {4, 1, true, false});   // a waiting tile rests where it is
    board.ForgetHoles();
    EXPECT_EQ(board.LowestHoles()[0], board.Rows());
    board.Set(board.Index(2, 3), {3, 2, false, false});
    board.Set(board.Index(1, 4), {4, 1, true, false});
    EXPECT_EQ(board.LowestHoles()[1], board.Rows());
    EXPECT_EQ(board.LowestHoles()[2], 2);
    board.Clear(board.Index(0, 1));
    board.Clear(board.Index(0, 2));  // already empty: no tile left it
    EXPECT_EQ(board.LowestHoles()[0], 1);
    board.Clear(board.Index(0, 0));
    EXPECT_EQ(board.LowestHoles()[0], 0);
}

}  // namespace
}  // namespace kolbrisk::core
