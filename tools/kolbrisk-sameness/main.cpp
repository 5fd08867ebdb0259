// kolbrisk-sameness: records, and checks against, the fingerprint of every turn of thousands of
// games, so that a rework of the rules can show it plays every one of them exactly as before.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "verify/TurnRecord.h"
#include "scenes/GreedyPlayer.h"
#include "scenes/HeadlessGame.h"
#include "scenes/SceneTurnRecord.h"
#include "scenes/SelfPlay.h"

namespace {

using kolbrisk::verify::RecordedGame;
using Moves = std::vector<std::pair<uint8_t, uint8_t>>;

constexpr const char* USAGE = R"(usage: kolbrisk-sameness record FILE [--greedy N] [--solver N]
       kolbrisk-sameness check FILE [--games N]

record  plays N games with the greedy player (seeds from 1) and N / 5 with the solver's
        strategy 1 and N with each of strategies 2 to 7 (every player from seed 1; defaults
        500 and 200), and writes every turn's fingerprint, unbroken and after a save and
        restore, to FILE; prints what the games reached
check   replays the record's games (N of them, spread over the whole record; all by default)
        through the game and exits 1 at the first turn that differs
)";

// Plays one game to find its moves; the fingerprints come later, when Record sends the seed and
// these moves through RecordThroughScene. The list ends at game over, when the greedy player finds
// no move, or at a move for which Play returns something true, and that last move is not kept.
Moves GreedyGame(int32_t seed) {
    kolbrisk::scenes::HeadlessGame game;
    game.NewGame(seed);
    Moves moves;
    while (!game.IsGameOver()) {
        const auto move = kolbrisk::scenes::GreedyMove(game);
        if (!move || game.Play(move->first, move->second)) {
            break;
        }
        moves.emplace_back(static_cast<uint8_t>(move->first), static_cast<uint8_t>(move->second));
    }
    return moves;
}

// Lets the solver play from seed 1 on. Stuck games are left out, so there can be fewer than asked
// for and a position in the list does not tell the seed; each game therefore carries its own.
std::vector<std::pair<int32_t, Moves>> SolverGames(int strategy, int games) {
    kolbrisk::scenes::SelfPlayOptions options;
    options.strategy = strategy;
    options.games = games;
    options.seed = 1;
    std::vector<std::pair<int32_t, Moves>> result;
    for (const auto& played : kolbrisk::scenes::SelfPlay(options).games) {
        if (played.stuck) {
            continue;
        }
        Moves moves;
        for (const auto& turn : played.moves) {
            moves.emplace_back(turn.Tile1Idx, turn.Tile2Idx);
        }
        result.emplace_back(played.seed, std::move(moves));
    }
    return result;
}

int Record(const std::string& file, int greedy, int solver) {
    std::vector<RecordedGame> games;
    kolbrisk::scenes::RecordCoverage coverage;
    for (int32_t seed = 1; seed <= greedy; ++seed) {
        games.push_back(kolbrisk::scenes::RecordThroughScene(0, seed, GreedyGame(seed), {}, &coverage));
    }
    for (int strategy = 1; strategy <= 7; ++strategy) {
        for (const auto& [seed, moves] : SolverGames(strategy, strategy == 1 ? solver / 5 : solver)) {
            games.push_back(kolbrisk::scenes::RecordThroughScene(static_cast<uint8_t>(strategy),
                                                                 seed, moves, {}, &coverage));
        }
    }
    const std::string bytes = kolbrisk::verify::WriteTurnRecord(games);
    std::ofstream out(file, std::ios::binary);
    out << bytes;
    if (!out.flush()) {
        std::cerr << "kolbrisk-sameness: cannot write " << file << "\n";
        return 1;
    }
    std::cout << "games " << coverage.games << ", turns " << coverage.turns << ", advances "
              << coverage.advances << ", barriers raised " << coverage.barriersRaised
              << ", lost-tile ends " << coverage.lostTileEnds << ", no-swap ends "
              << coverage.noSwapEnds << ", " << bytes.size() << " bytes\n";
    return 0;
}

int Check(const std::string& file, int count) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto games = kolbrisk::verify::ReadTurnRecord(bytes.str());
    if (!games) {
        std::cerr << "kolbrisk-sameness: " << file << " is not a turn record\n";
        return 1;
    }
    const size_t n = count > 0 ? std::min(games->size(), static_cast<size_t>(count)) : games->size();
    for (size_t i = 0; i < n; ++i) {
        const RecordedGame& want = (*games)[i * games->size() / n];
        const RecordedGame got =
            kolbrisk::scenes::RecordThroughScene(want.player, want.seed, want.moves);
        if (auto difference = kolbrisk::verify::FirstDifference(want, got)) {
            std::cout << *difference << "\n";
            return 1;
        }
    }
    std::cout << n << " games the same\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() < 2 || (args[0] != "record" && args[0] != "check")) {
        std::cerr << USAGE;
        return 2;
    }
    // Games at 0 makes Check go through the whole record.
    int greedy = 500, solver = 200, games = 0;
    for (size_t i = 2; i + 1 < args.size(); i += 2) {
        const int value = std::atoi(args[i + 1].c_str());
        if (args[i] == "--greedy") {
            greedy = value;
        } else if (args[i] == "--solver") {
            solver = value;
        } else if (args[i] == "--games") {
            games = value;
        } else {
            std::cerr << USAGE;
            return 2;
        }
    }
    // Both modes accept the same flags, but Record takes just the two player counts and Check just
    // the number of games.
    return args[0] == "record" ? Record(args[1], greedy, solver) : Check(args[1], games);
}
