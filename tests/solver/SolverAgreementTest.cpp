// The solver's two simulations against the game core over the recorded games: every recorded move
// played by the core, by the solver grid and by the bitboard. The two simulations must agree
// exactly; the solver grid may differ from the core only where it leaves a part of the turn out
// on purpose, and each such turn is put down to one named difference.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iostream>
#include <map>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "core/GameCore.h"
#include "core/RaisedTileDesignator.h"
#include "solver/BitBoardTurn.h"
#include "solver/CoreBoard.h"
#include "solver/SolverGrid.h"
#include "solver/SwapsFinder.h"
#include "verify/TurnRecord.h"
#include "support/TurnRecordFile.h"

namespace kolbrisk::solver {
namespace {

std::vector<verify::RecordedGame> Record() {
    return test::TurnRecordGames();
}

// The deliberate differences, by the name a failure or the figures print.
constexpr const char* ADVANCE_BONUS = "advance bonus left out of the score";
constexpr const char* ADVANCE_SHIFT = "thresholds not shifted by an advance";
constexpr const char* STILL_NEXT_TILES = "next tiles that fell zero rows not counted as dropped";
constexpr const char* BOTH_LEFT_OUT = "thresholds not shifted and still next tiles not dropped";
constexpr const char* LOST_TILES_KEPT = "next tiles without room kept as board tiles";

// What the core paid for one turn: per settled sequence its groups and its gain, and the part of
// the gain that is the advance's payment (a later advance of a sequence replaces it).
struct CoreTurn {
    std::vector<int> groups;
    int gain = 0;
    int advanceBonus = 0;
    bool lostTile = false;
};

CoreTurn ReadCoreTurn(const core::TurnEvents& turn) {
    CoreTurn read;
    int bonus = 0;
    for (const core::TurnEvent& e : turn.events) {
        switch (e.type) {
            case core::TurnEventType::AdvanceRemoved:
                bonus = e.number * e.count;
                break;
            case core::TurnEventType::ScoreGain:
                read.groups.push_back(e.number);
                read.gain += e.value;
                read.advanceBonus += bonus;
                bonus = 0;
                break;
            case core::TurnEventType::Lost:
                read.lostTile = true;
                break;
            default:
                break;
        }
    }
    return read;
}

int TileIn(const SolverBoard& board, int cell) {
    for (size_t i = 0; i < board.tiles.size(); ++i) {
        if (board.tiles[i].x + board.tiles[i].y * board.width == cell) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::string Describe(const SwapResult& r) {
    std::ostringstream text;
    text << "tiles " << r.Tile1 << " " << r.Tile2 << ", groups " << r.ComboMultiplier1 << " "
         << r.ComboMultiplier2 << ", scores " << r.Score1 << " " << r.Score2 << ", "
         << r.RemainingTiles << " tiles, highest row " << r.MaxHeight << ", heights";
    for (int height : r.Heights) {
        text << " " << height;
    }
    text << "\n" << r.DumpedGrid;
    return text.str();
}

core::Cell CellOf(const SolverBoard& board, int cell) {
    return {cell % board.width, cell / board.width};
}

// Every this many turns the whole search is compared too, both simulations over every candidate.
constexpr int FULL_SEARCH_EVERY = 37;

TEST(SolverAgreementTest, SimulationsAgreeWithTheCoreOverTheRecordedGames) {
    const std::vector<verify::RecordedGame> record = Record();
    ASSERT_GE(record.size(), 1000u);

    core::RaisedTileDesignator designator;
    SwapsFinder grid(designator);
    grid.SetPlainSimulation(true);
    SwapsFinder bitSearch(designator);
    BitBoardTurn bitBoard;
    SolverBoard board;
    SwapResult bitResult;
    std::map<std::string, int> differences;
    int64_t turns = 0;
    int64_t searches = 0;
    int failures = 0;

    for (const verify::RecordedGame& recorded : record) {
        core::GameCore game;
        game.NewGame(recorded.seed);
        for (size_t k = 0; k < recorded.moves.size() && failures < 5; ++k) {
            const std::string where =
                "seed " + std::to_string(recorded.seed) + ", move " + std::to_string(k);
            ReadBoard(game, board);
            const TurnState state = ReadTurnState(game);
            const int from = recorded.moves[k].first;
            const int to = recorded.moves[k].second;
            const int tile1 = TileIn(board, from);
            const int tile2 = TileIn(board, to);
            ASSERT_GE(tile1, 0) << where;
            ASSERT_GE(tile2, 0) << where;
            ASSERT_TRUE(BitBoardTurn::Fits(board)) << where;

            grid.SetModelling({});
            const SwapResult plain = grid.Simulate(board, state, tile1, tile2);
            bitBoard.Build(board, state);
            bitResult.Tile1 = tile1;
            bitResult.Tile2 = tile2;
            bitBoard.Simulate(CellOf(board, from), CellOf(board, to), bitResult);
            if (bitResult != plain) {
                ADD_FAILURE() << where << ": the bitboard predicts " << Describe(bitResult)
                              << "the solver grid " << Describe(plain);
                failures += 1;
            }
            if (turns % FULL_SEARCH_EVERY == 0) {
                const std::span<const SwapResult> all = grid.Find(board, state);
                const std::span<const SwapResult> fast = bitSearch.Find(board, state);
                if (!std::equal(all.begin(), all.end(), fast.begin(), fast.end())) {
                    ADD_FAILURE() << where << ": the searches differ over " << all.size()
                                  << " candidates";
                    failures += 1;
                }
                searches += 1;
            }

            const CoreTurn coreTurn = ReadCoreTurn(game.Play(from, to));
            turns += 1;
            // Each sequence's groups, and the gain but for the advance's payment.
            const auto payMatches = [&](const SwapResult& result, int sequences) {
                std::vector<int> groups = {result.ComboMultiplier1, result.ComboMultiplier2};
                std::vector<int> coreGroups = coreTurn.groups;
                groups.resize(static_cast<size_t>(sequences));
                coreGroups.resize(static_cast<size_t>(sequences), 0);
                const int score = sequences == 1 ? result.Score1 : result.Score1 + result.Score2;
                if (groups == coreGroups && score + coreTurn.advanceBonus == coreTurn.gain) {
                    return true;
                }
                ADD_FAILURE() << where << ": the core paid " << coreTurn.gain << " with a bonus of "
                              << coreTurn.advanceBonus << ", the solver " << Describe(result);
                failures += 1;
                return false;
            };
            if (coreTurn.advanceBonus > 0) {
                differences[ADVANCE_BONUS] += 1;
            }
            if (coreTurn.lostTile) {
                // The core ends the game after the swap's sequence; the solver plays the tile on
                // where it stands.
                differences[LOST_TILES_KEPT] += 1;
                payMatches(plain, 1);
                continue;
            }
            const std::string actual =
                SolverGrid(ReadBoard(game, NewNextTiles(game.LastTurn()))).DumpAsString();
            // The board as the core left it is one of the left-out parts played as the game
            // plays it, or the prediction itself.
            struct Explanation {
                Modelling modelling;
                const char* name;
            };
            const Explanation explanations[] = {
                {{}, nullptr},
                {{.advanceShifts = true}, ADVANCE_SHIFT},
                {{.stillNextTilesFall = true}, STILL_NEXT_TILES},
                {{.advanceShifts = true, .stillNextTilesFall = true}, BOTH_LEFT_OUT},
            };
            const Explanation* explained = nullptr;
            SwapResult modelled = plain;
            for (const Explanation& e : explanations) {
                grid.SetModelling(e.modelling);
                modelled = grid.Simulate(board, state, tile1, tile2);
                if (modelled.DumpedGrid == actual) {
                    explained = &e;
                    break;
                }
            }
            if (explained == nullptr) {
                ADD_FAILURE() << where << ": the core leaves\n"
                              << actual << "the solver predicts\n"
                              << plain.DumpedGrid;
                failures += 1;
                continue;
            }
            if (explained->name != nullptr) {
                differences[explained->name] += 1;
            }
            payMatches(modelled, 2);  // a drop the solver did not play merged nothing
        }
        ASSERT_EQ(failures, 0);
        EXPECT_TRUE(game.IsGameOver()) << "seed " << recorded.seed;
    }

    std::string figures = std::to_string(turns) + " turns of " + std::to_string(record.size()) +
                          " games, " + std::to_string(searches) + " whole searches compared";
    for (const auto& [name, count] : differences) {
        figures += "\n  " + name + ": " + std::to_string(count);
    }
    std::cout << figures << "\n";
    // The differences the record shows are the named ones, and these two do show: a lost tile
    // ends every game that did not run out of swaps, and advances pay. The other two are rare
    // in play; boards that show them are in PredictionCheckTest.
    EXPECT_GT(differences[LOST_TILES_KEPT], 0) << figures;
    EXPECT_GT(differences[ADVANCE_BONUS], 0) << figures;
}

}  // namespace
}  // namespace kolbrisk::solver
