// The solver's board copy: bounds, restoring the built board after any simulation, the measures
// the strategies read, the placement errors and the text dump.
#include "solver/SolverGrid.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "BoardText.h"

namespace kolbrisk::solver {
namespace {

using test::BoardFromRows;
using test::Dump;

struct TileFields {
    int tile;
    int number;
    bool nextTile;
    core::Cell position;
    friend bool operator==(const TileFields&, const TileFields&) = default;
};

std::vector<TileFields> FieldsOf(SolverGrid& grid) {
    std::vector<TileFields> fields;
    for (const SolverTile* t : grid.GetAll()) {
        fields.push_back({t->Tile, t->number, t->nextTile, t->position});
    }
    return fields;
}

// Turns the outcome of Put into text, so that a test can tell which of the two refusals came first
// and not merely that one was thrown. An exception that is not a logic_error passes through and
// fails the test.
std::string PutError(SolverGrid& grid, SolverTile& tile) {
    try {
        grid.Put(tile);
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "no error";
}

TEST(SolverGridTest, GetIsEmptyOutsideAndReadsTheNextTileRows) {
    // Board height 2 with three rows: the top row, y = 2, holds next tiles, and grid.Height counts
    // it too.
    SolverGrid grid(BoardFromRows(2, {"4..", "...", "12."}));
    EXPECT_EQ(grid.Width, 3);
    EXPECT_EQ(grid.Height, 3);
    EXPECT_EQ(grid.Get(-1, 0), nullptr);
    EXPECT_EQ(grid.Get(grid.Width, 0), nullptr);
    EXPECT_EQ(grid.Get(0, grid.Height), nullptr);
    EXPECT_EQ(grid.Get(0, -1), nullptr);
    ASSERT_NE(grid.Get(0, grid.Height - 1), nullptr);
    EXPECT_EQ(grid.Get(0, 2)->number, 4);
    EXPECT_TRUE(grid.Get(0, 2)->nextTile);
    EXPECT_EQ(grid.Get(1, 0)->number, 2);
    EXPECT_EQ(grid.Get(2, 0), nullptr);
}

TEST(SolverGridTest, ResetRestoresTheBuiltBoardAfterAnySimulation) {
    SolverBoard board = BoardFromRows(3, {"5.6", "...", "12.", "213", "321"});
    std::swap(board.tiles.front(), board.tiles.back());  // list order need not be cell order
    SolverGrid grid(board);
    const std::string built = grid.DumpAsString();
    const std::vector<TileFields> fields = FieldsOf(grid);

    // Swap, merge away, raise, drop and land next tiles, the way a simulation does.
    grid.Swap(*grid.Get(0, 0), *grid.Get(2, 0));
    SolverTile* raised = grid.Get(1, 0);
    raised->number += 3;
    grid.Remove(*grid.Get(0, 1));
    // The 1 at (0, 2) drops into the cell that the removal just above has emptied.
    SolverTile* falling = grid.Get(0, 2);
    grid.Remove(*falling);
    falling->position.y -= 1;
    grid.Put(*falling);
    // The 6 lands in the free cell (2, 2) and becomes a board tile, so Reset has to undo its flag
    // as well as its position.
    SolverTile* next = grid.Get(2, 4);
    grid.Remove(*next);
    next->position.y = 2;
    next->nextTile = false;
    grid.Put(*next);
    grid.Remove(*grid.Get(0, 4));
    ASSERT_NE(grid.DumpAsString(), built);

    grid.Reset();
    EXPECT_EQ(grid.DumpAsString(), built);
    // The text shows only numbers and cells; this also covers the index and the nextTile flag.
    EXPECT_EQ(FieldsOf(grid), fields);
    // Two tiles in row 2 and three in each of rows 1 and 0; the next tiles 5 and 6 are left out.
    EXPECT_EQ(grid.GetPlayableTilesCount(), 8);
}

TEST(SolverGridTest, TileKeepsItsIndexInTheBoardList) {
    SolverBoard board = BoardFromRows(1, {"123"});
    std::reverse(board.tiles.begin(), board.tiles.end());
    SolverGrid grid(board);
    std::vector<int> tiles;
    std::vector<int> numbers;
    for (const SolverTile* t : grid.GetAll()) {  // cell order, not list order
        tiles.push_back(t->Tile);
        numbers.push_back(t->number);
    }
    EXPECT_EQ(tiles, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3}));
}

// maxHeight is a row index and heights are row counts, so the two differ by one: in the gap case
// the highest tile lies in row 4 and its column has height 5.
struct MeasureCase {
    const char* name;
    int height;
    std::vector<std::string> rows;
    int maxHeight;
    std::vector<int> heights;
    int playable;
};

TEST(SolverGridTest, MeasuresCountBoardTilesOnly) {
    const MeasureCase cases[] = {
        {"single tile at the bottom left", 3, {"...", "...", "1.."}, 0, {1, 0, 0}, 1},
        {"gap in a column does not lower it",
         5,
         {"2..", "...", "...", "1..", "1.3"},
         4,
         {5, 0, 1},
         4},
        {"next tiles above are ignored", 2, {"777", "777", ".1.", "12."}, 1, {1, 2, 0}, 3},
    };
    for (const MeasureCase& c : cases) {
        SolverGrid grid(BoardFromRows(c.height, c.rows));
        EXPECT_EQ(grid.GetMaxHeight(), c.maxHeight) << c.name;
        EXPECT_EQ(grid.GetHeights(), c.heights) << c.name;
        EXPECT_EQ(grid.GetPlayableTilesCount(), c.playable) << c.name;
    }

    // Only next tiles here, so there is no highest board tile to report.
    SolverGrid grid(BoardFromRows(2, {"55", "..", ".."}));
    EXPECT_THROW(grid.GetMaxHeight(), std::logic_error);

    // Once a next tile has landed for good it counts, also above the board.
    SolverTile* lost = grid.Get(0, 2);
    // The tile keeps its cell at y = 2 and only the flag changes, giving column 0 the height 3.
    // The other 5 is still a next tile, so column 1 stays at 0.
    lost->nextTile = false;
    EXPECT_EQ(grid.GetMaxHeight(), 2);
    EXPECT_EQ(grid.GetHeights(), (std::vector<int>{3, 0}));
}

TEST(SolverGridTest, PutRefusesATileAlreadyStoredThenAnOccupiedCell) {
    SolverGrid grid(BoardFromRows(2, {"...", "12."}));
    SolverTile& one = *grid.Get(0, 0);
    SolverTile& two = *grid.Get(1, 0);

    one.position = {2, 0};  // empty target, but the tile is still stored at (0, 0)
    EXPECT_EQ(PutError(grid, one), "Tile already is in grid");
    one.position = {1, 0};  // occupied target: the identity check still comes first
    EXPECT_EQ(PutError(grid, one), "Tile already is in grid");

    // Position and storage have to agree again before the tile is removed.
    one.position = {0, 0};
    grid.Remove(one);
    one.position = {1, 0};
    EXPECT_EQ(PutError(grid, one), "Field is not empty");
    EXPECT_EQ(grid.Get(1, 0), &two);

    // The refused Put has not stored the tile, so a free cell still takes it.
    one.position = {1, 1};
    EXPECT_EQ(PutError(grid, one), "no error");
    EXPECT_EQ(grid.Get(1, 1), &one);
}

TEST(SolverGridTest, SwapExchangesCellsAcrossAnyDistance) {
    SolverGrid grid(BoardFromRows(2, {"..3", "12."}));
    SolverTile& one = *grid.Get(0, 0);
    SolverTile& three = *grid.Get(2, 1);
    grid.Swap(one, three);  // no shared line needed
    EXPECT_EQ(grid.Get(0, 0), &three);
    EXPECT_EQ(grid.Get(2, 1), &one);
    EXPECT_EQ(one.position, (core::Cell{2, 1}));
    EXPECT_EQ(three.position, (core::Cell{0, 0}));
}

TEST(SolverGridTest, DumpPrintsTopRowFirstWithNumbersRunTogether) {
    SolverBoard board;
    board.width = 3;
    board.height = 2;
    // The 12 takes two characters, so a character's place in a line is not its column: "12.3" is
    // 12, an empty cell and 3.
    board.tiles = {{0, 0, 12, false}, {2, 0, 3, false}};
    EXPECT_EQ(SolverGrid(board).DumpAsString(), "...\n12.3\n");

    SolverGrid withNext(BoardFromRows(2, {"1.", "..", "..", "34"}));
    EXPECT_EQ(withNext.DumpAsString(), Dump({"1.", "..", "..", "34"}));
}

}  // namespace
}  // namespace kolbrisk::solver
