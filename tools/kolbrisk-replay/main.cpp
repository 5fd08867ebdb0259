// kolbrisk-replay: replays a recorded game on the game core (through the game screen when it
// is to send the game to a service) and prints its outcome as JSON.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Fault.h"
#include "scenes/Replay.h"
#include "shell/ServiceAddresses.h"

namespace {

// Ends on the heading for the service flags because --help prints SERVICE_FLAGS_HELP straight
// after it and SERVICES_NOTE last.
constexpr const char* HELP = R"(usage: kolbrisk-replay [service flags] [FILE]
       kolbrisk-replay --settings
       kolbrisk-replay --help

Replays a recorded game headless, from its seed and its moves, through the game's own rules,
and prints one JSON object on standard output:
  {"seed": S, "turns": [{"i1": .., "i2": .., "score": ..}, ...], "score": .., "maxNumber": ..,
   "gameOver": true|false, "board": "<the final board, top row first>"}

Input, from FILE or standard input, either
  a move list   {"seed": S, "moves": [[i1, i2], ...]}   (cell indices x + y * width; i1 is the
                dragged tile, i2 the tile it was dropped on)
  or a save file ("gamesave.json"), whose seed and recorded moves are replayed.
A new game from a seed starts without the tutorial.

Exit status: 0 when replayed; 2 with {"error": "...", "move": k} when move k (from 0) is
illegal (an empty cell, a waiting next tile, tiles not in one row or column, the same cell
twice, a move after game over); 1 when the input cannot be read; 3 with the fault's message on
standard error when the rules themselves fail.

  --settings   print the game's rule settings (width, height, nextTilesHeight, initialHeight,
               minValueAtStart, maxValueAtStart, advanceFrom, points, groupBy) as JSON
  --help       print this text

Service flags (without an address nothing is sent):
)";

constexpr const char* SERVICES_NOTE = R"(
With --score-url a replayed game that ends is submitted like a played one, and the output gains
"submission": "Finished" or "Error"; with --stats-url its usage events ("game_over") are
reported. A replay shares nothing and shows no adverts: --site-url and --location-url are
accepted and unused.
)";

}  // namespace

int main(int argc, char** argv) {
    std::string path;
    // Keeps the program's name at index 0, so the loop starts at 1.
    const std::vector<std::string> args(argv, argv + argc);
    kolbrisk::scenes::GameServices services;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            std::cout << HELP << kolbrisk::shell::SERVICE_FLAGS_HELP << SERVICES_NOTE;
            return 0;
        }
        std::string error;
        // Each argument is offered here first, and what is read goes into services.addresses.
        // Rejected ends the run with the reader's message, Read moves on to the next argument, and
        // anything else is tried against the tool's own options below.
        const auto flag = kolbrisk::shell::ReadServiceFlag(args, i, services.addresses, error);
        if (flag == kolbrisk::shell::ServiceFlag::Rejected) {
            std::cerr << "kolbrisk-replay: " << error << "\n";
            return 1;
        }
        if (flag == kolbrisk::shell::ServiceFlag::Read) {
            continue;
        }
        // Answers at once, so arguments after it are not looked at, while a bad one before it has
        // already ended the run.
        if (arg == "--settings") {
            std::cout << kolbrisk::scenes::SettingsJson({}).dump() << "\n";
            return 0;
        }
        // A lone "-" is let through as a path meaning standard input, and so is an empty argument,
        // which the path test below treats the same way.
        if (!arg.empty() && arg[0] == '-' && arg != "-") {
            std::cerr << "kolbrisk-replay: unknown option " << arg << " (see --help)\n";
            return 1;
        }
        // With several files named, the last one is replayed.
        path = arg;
    }
    std::stringstream text;
    if (path.empty() || path == "-") {
        text << std::cin.rdbuf();
    } else {
        // Binary mode hands the parser the file's bytes without any line-end conversion.
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            std::cerr << "kolbrisk-replay: cannot read " << path << "\n";
            return 1;
        }
        text << file.rdbuf();
    }
    std::string error;
    auto input = kolbrisk::scenes::ParseReplayInput(text.str(), error);
    if (!input) {
        std::cerr << "kolbrisk-replay: " << error << "\n";
        return 1;
    }
    // A fault of the rules ends the run at once with its own message, never as a wrong result.
    kolbrisk::scenes::ReplayOutcome outcome;
    // Output waits until Replay has returned, so a fault leaves standard output empty, and status
    // 3 tells it apart from unreadable input, which gives 1.
    try {
        outcome = kolbrisk::scenes::Replay(*input, {}, services);
    } catch (const std::exception& fault) {
        std::cerr << "kolbrisk-replay: " << fault.what() << "\n";
        return 3;
    }
    // An illegal move is an outcome and not a fault: its JSON goes to standard output like that of
    // a finished replay, and only the exit status, 2 instead of 0, differs.
    std::cout << outcome.result.dump() << "\n";
    return outcome.illegalMove ? 2 : 0;
}
