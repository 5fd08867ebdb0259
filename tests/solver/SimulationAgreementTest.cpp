// The game core, the bitboard turn and the solver grid play every move of the recorded games,
// more than a thousand of them, from the same board. The two simulations must agree field for
// field; where the solver grid's board after the turn differs from the core's, one of the
// simulations' deliberate simplifications must explain it, and so for the turn's score. Each of
// them is counted by name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/TurnRecord.h"
#include "rules/RaisedTileDesignator.h"
#include "solver/BitBoardTurn.h"
#include "solver/CoreBoard.h"
#include "solver/PredictionCheck.h"
#include "solver/SwapsFinder.h"

namespace kolbrisk::solver {
namespace {

std::vector<core::RecordedGame> Record() {
    std::ifstream file(std::string(KOLBRISK_SOURCE_DIR) + "/tests/data/turn-record.bin",
                       std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return core::ReadTurnRecord(bytes.str()).value_or(std::vector<core::RecordedGame>{});
}

// The tile of the board's list in a cell (x + y × width).
int TileIn(const SolverBoard& board, int cell) {
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        const BoardTile& tile = board.tiles[i];
        if (!tile.nextTile && tile.x + tile.y * board.width == cell) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool Has(const core::TurnEvents& turn, core::TurnEventType type) {
    return std::any_of(turn.events.begin(), turn.events.end(),
                       [type](const core::TurnEvent& e) { return e.type == type; });
}

// The simplifications the simulations make on purpose, as counted.
constexpr const char* GAME_OVER = "a dropped tile without room stays on the board (game over)";
constexpr const char* ADVANCE_BONUS = "the advance's score is left out";

TEST(SimulationAgreementTest, CoreBitBoardAndSolverGridAgreeOnEveryRecordedMove) {
    const std::vector<core::RecordedGame> record = Record();
    ASSERT_GE(record.size(), 1000u);
    rules::RaisedTileDesignator designator;
    SwapsFinder grid(designator);
    grid.SetPlainSimulation(true);
    BitBoardTurn bitBoard;
    // Every simplification by name, so that the report shows those never met as well.
    std::map<std::string, int> differences{{GAME_OVER, 0}, {ADVANCE_BONUS, 0}};
    for (const MismatchCause cause : {MismatchCause::AdvanceShift, MismatchCause::StillNextTiles,
                                      MismatchCause::AdvanceShiftAndStillNextTiles}) {
        differences[MismatchCauseName(cause)] = 0;
    }
    int moves = 0;
    int unexplained = 0;
    for (const core::RecordedGame& g : record) {
        core::GameCore game;
        game.NewGame(g.seed);
        for (const auto& [i1, i2] : g.moves) {
            SCOPED_TRACE(::testing::Message() << "seed " << g.seed << ", turn " << game.Turn());
            const SolverBoard board = ReadBoard(game);
            const TurnState state = ReadTurnState(game);
            const int tile1 = TileIn(board, i1);
            const int tile2 = TileIn(board, i2);
            ASSERT_TRUE(tile1 >= 0 && tile2 >= 0);
            const SwapResult onGrid = grid.Simulate(board, state, tile1, tile2);
            ASSERT_TRUE(BitBoardTurn::Fits(board));
            bitBoard.Build(board, state);
            SwapResult onBits(tile1, tile2);
            bitBoard.Simulate({i1 % board.width, i1 / board.width},
                              {i2 % board.width, i2 / board.width}, onBits);
            ASSERT_EQ(onBits, onGrid) << "the bitboard and the solver grid differ";

            const core::TurnEvents& turn = game.Play(i1, i2);
            ++moves;
            if (game.IsGameOver()) {
                ++differences[GAME_OVER];
                continue;
            }
            const std::string actual =
                SolverGrid(ReadBoard(game, NewNextTiles(turn))).DumpAsString();
            bool boardExplained = false;
            if (actual != onGrid.DumpedGrid) {
                const MismatchCause cause = ExplainMismatch(
                    designator,
                    {game.Turn() - 1, onGrid.DumpedGrid, actual, board, state, tile1, tile2});
                EXPECT_NE(cause, MismatchCause::Fault) << "predicted\n"
                                                       << onGrid.DumpedGrid << "actual\n"
                                                       << actual;
                unexplained += cause == MismatchCause::Fault ? 1 : 0;
                ++differences[MismatchCauseName(cause)];
                boardExplained = cause != MismatchCause::Fault;
            }
            const auto gain = static_cast<int16_t>(onGrid.Score1 + onGrid.Score2);
            if (gain != game.Turns().back().Score) {
                const bool advanced = Has(turn, core::TurnEventType::Advance);
                EXPECT_TRUE(advanced || boardExplained)
                    << "the score differs: " << gain << " against " << game.Turns().back().Score;
                if (advanced) {
                    ++differences[ADVANCE_BONUS];
                }
            }
        }
    }
    std::cout << "[ agree    ] " << record.size() << " games, " << moves << " moves";
    for (const auto& [name, count] : differences) {
        std::cout << "; " << name << ": " << count;
    }
    std::cout << "\n";
    EXPECT_EQ(unexplained, 0);
    EXPECT_GT(moves, 100000);
}

}  // namespace
}  // namespace kolbrisk::solver
