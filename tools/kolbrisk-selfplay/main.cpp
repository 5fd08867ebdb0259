// kolbrisk-selfplay: lets the solver play games headless through the game's own components and
// prints how they went: speed, result distributions and the check of its predictions.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "core/Random.h"
#include "scenes/SelfPlay.h"
#include "scenes/SelfPlayOutput.h"

namespace {

// Printed word for word by --help and --h's short form. The option names, ranges and exit statuses
// it gives are repeated by hand in the parsing and the returns of main, so a change there needs
// the same change in this text.
constexpr const char* HELP =
    R"(usage: kolbrisk-selfplay --strategy N --games M [--seed S | --random-seed]
                         [--speedup X] [--json] [--moves-out DIR] [--data-dir DIR] [--quiet]
       kolbrisk-selfplay --help

Plays M games headless with the solver, through the game's own rules and turn cycle on a fast
clock (automatic play never runs the tutorial). Every turn the solver evaluates every swap,
strategy N picks one, and at the start of the next turn the real board is checked against the
predicted one. Games use seeds S, S+1, ..., S+M-1, so a run is repeatable.

  --strategy N     the choice rule, 1 to 7 (default 1):
                   1 random; 2 prefer a merging swap; 3 as 2, avoiding a board up to row 6;
                   4 keep low above row 4, prefer a combo of exactly 2; 5 lowest board, then
                   most merges; 6 lowest board, then fewest tiles, then most merges; 7 lowest
                   board, then fewest columns just below the top, then most merges of the turn
  --games M        number of games (default 1)
  --seed S         seed of the first game (default 1)
  --random-seed    a fresh random seed for every game instead (printed with each game)
  --speedup X      animation speed factor while playing (default 1); the games play on the
                   game core, which has no clock, so it changes nothing
  --json           print one JSON object instead of text:
                     {"strategy", "seed", "randomSeed", "speedup", "gamesPlayed", "stuckGames",
                      "turnsPlayed", "seconds", "gamesPerSecond", "turnsPerSecond",
                      "meanScore", "medianScore", "medianTurns", "highestNumber",
                      "highestNumbers": [{"highestNumber", "count", "share"}, ...],
                      "scores": [{"scoreFrom", "scoreTo", "count", "share"}, ...],
                      "turns": [{"turnFrom", "turnTo", "count", "share"}, ...],
                      "wrongPredictions": {"total", "advanceShift", "stillNextTiles",
                                           "advanceShiftAndStillNextTiles", "faults",
                                           "list": [{"game", "turn", "cause", "predicted",
                                                     "actual"}, ...]},
                      "games": [{"seed", "score", "highestNumber", "turn", "stuck"}, ...]}
  --moves-out DIR  write every game as DIR/game-K.json (K from 1) in kolbrisk-replay's input
                   form {"seed": S, "moves": [[i1, i2], ...]}, so it can be replayed and checked
  --data-dir DIR   the game's data folder (default: a fresh temporary folder); the game core
                   keeps no files, so nothing is written there
  --quiet          leave out the game's diagnostic log lines (the prediction check's
                   "Wrong grid, should be:" and its boards) on standard error
  --help           print this text

Printed figures: games and turns per second (wall time), mean and median score, median turns,
the distributions of the highest number, of the score in steps of 250 and of the turns in steps
of 10 (groups from the highest down, shares in whole percent), and how many turns' real board
differed from the prediction, by cause: the swap search leaves out two parts of the game's turn
that can change the board, the shift of the advance thresholds after an advance within the turn,
and that next tiles dropping zero rows count as fallen. Each wrong prediction is played again
with these parts modelled; one that none of them explains is counted as a fault.

A game that could neither go on nor end would be listed as stuck and left out of the figures;
the game core ends every game that has no swap left, so none is. gamesPlayed counts the games
that reached game over.

Exit status: 0 when no prediction was a fault; 3 when some were; 1 for bad options or a file
that could not be written; 4 when a fault inside the game stops the run (its message on
standard error).
)";

// Accepts a text only when std::from_chars uses it up to its last character: "12" and "-12" pass,
// while "12x", " 12", "+12" and the empty text give nothing. A value too large for long long is
// reported as an error too, and one merely too large for an int comes back intact, so that main
// can compare it with the range of the option.
std::optional<long long> Integer(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Reads a finite float that fills the whole text. std::stof stops at the first character it can't
// use, so for "1.5x" it sets `used` to 3 against a size of 4 and the text is refused. It also
// reads "inf" and "nan", which is why the value must pass std::isfinite.
std::optional<float> Number(const std::string& text) {
    try {
        size_t used = 0;
        const float value = std::stof(text, &used);
        return used == text.size() && std::isfinite(value) ? std::optional(value) : std::nullopt;
    } catch (const std::exception&) {
        // std::stof throws when the text holds no number, as for an empty one, and when the number
        // doesn't fit a float; both count as no number here.
        return std::nullopt;
    }
}

// Returns the exit status for bad options, so that main can report and leave in one statement,
// `return Fail(...)`.
int Fail(const std::string& message) {
    std::cerr << "kolbrisk-selfplay: " << message << " (see --help)\n";
    return 1;
}

// The first seed of the run from which no game can start, if any. Seeds follow one another as
// self-play takes them, wrapping past the largest.
std::optional<int32_t> FirstDeadSeed(int32_t first, int games) {
    int32_t seed = first;
    // At least one seed is checked, so --games 0 still refuses a first seed that is dead. The loop
    // ends at the first dead seed and otherwise looks at one seed per game.
    for (int k = 0; k < std::max(games, 1); ++k) {
        if (kolbrisk::core::Random::IsDeadSeed(seed)) {
            return seed;
        }
        // The step is taken unsigned because signed overflow is undefined: after 2147483647 comes
        // -2147483648.
        seed = static_cast<int32_t>(static_cast<uint32_t>(seed) + 1u);
    }
    return std::nullopt;
}

}  // namespace

// Works in stages that each may end the program: read the options, check them against one another,
// play, print the report, write the games. The figures go to standard output and the messages to
// standard error, so the output stays usable as pure JSON or text.
int main(int argc, char** argv) {
    kolbrisk::scenes::SelfPlayOptions options;
    bool json = false;
    bool quiet = false;
    bool seedGiven = false;
    std::filesystem::path movesOut;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument as the value of the current option and moves `i` past it, so the
        // loop doesn't read it again as an option. It may be called once per option. The text
        // isn't looked at: in "--moves-out --json" the folder is named "--json". At the end of the
        // arguments it gives nothing and leaves `i` alone.
        const auto value = [&]() -> std::optional<std::string> {
            return i + 1 < argc ? std::optional<std::string>(argv[++i]) : std::nullopt;
        };
        if (arg == "--help" || arg == "-h") {
            std::cout << HELP;
            return 0;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg == "--random-seed") {
            options.randomSeed = true;
        } else if (arg == "--strategy" || arg == "--games" || arg == "--seed") {
            const std::optional<std::string> text = value();
            const std::optional<long long> n = text ? Integer(*text) : std::nullopt;
            // Only a seed may be negative. A missing value and one that isn't a number both leave
            // `n` empty, and that is tested first, so `*n` is read only when there is one. The
            // upper limit makes the casts to int below exact.
            if (!n || *n < (arg == "--seed" ? INT32_MIN : 0) || *n > INT32_MAX) {
                return Fail(arg + " needs a whole number");
            }
            if (arg == "--strategy") {
                // A strategy of 0 or above 7 gets through here and is refused after the loop.
                options.strategy = static_cast<int>(*n);
            } else if (arg == "--games") {
                options.games = static_cast<int>(*n);
            } else {
                options.seed = static_cast<int32_t>(*n);
                // Remembered separately because a given seed may equal the default, which
                // `options.seed` alone could not tell apart.
                seedGiven = true;
            }
        } else if (arg == "--speedup") {
            const std::optional<std::string> text = value();
            const std::optional<float> x = text ? Number(*text) : std::nullopt;
            // NaN would slip through this comparison, but Number has already refused it.
            if (!x || *x <= 0) {
                return Fail("--speedup needs a number above 0");
            }
            options.speedup = *x;
        } else if (arg == "--moves-out" || arg == "--data-dir") {
            const std::optional<std::string> text = value();
            // An empty folder is refused here because an empty `movesOut` later means that no
            // games are to be written.
            if (!text || text->empty()) {
                return Fail(arg + " needs a folder");
            }
            (arg == "--moves-out" ? movesOut : options.dataFolder) = *text;
        } else {
            return Fail("unknown option " + arg);
        }
    }
    // Checked after the loop, so the order of the two options doesn't matter.
    if (seedGiven && options.randomSeed) {
        return Fail("--seed and --random-seed exclude each other");
    }
    if (options.strategy < 1 || options.strategy > 7) {
        return Fail("Unknown strategy");
    }
    // Seeds that follow one another are known beforehand, so a run that would meet a dead one is
    // refused before its first game. With --random-seed there is no such sequence to check.
    if (!options.randomSeed) {
        if (const std::optional<int32_t> dead = FirstDeadSeed(options.seed, options.games)) {
            return Fail("the seeds include " + std::to_string(*dead) + ", which starts no game");
        }
    }
    if (quiet) {
        // Replaces the log sink with one that drops each line; it has to be in place before
        // SelfPlay starts.
        kolbrisk::engine::SetLogSink([](std::string_view) {});
    }

    // Declared outside the try block because the printing and writing below still need it.
    kolbrisk::scenes::SelfPlayReport report;
    try {
        report = kolbrisk::scenes::SelfPlay(options);
    } catch (const std::exception& fault) {
        // A fault of the rules, on the core or in a world, ends the run with its own message.
        std::cerr << "kolbrisk-selfplay: " << fault.what() << "\n";
        // Leaves before any figures are printed or games written, with a status different from
        // that for bad options.
        return 4;
    }
    if (json) {
        std::cout << kolbrisk::scenes::SelfPlayJson(report).dump() << "\n";
    } else {
        std::cout << kolbrisk::scenes::SelfPlayText(report);
    }
    // Comes after the printing, so the figures are out even when a game can't be written. Such a
    // failure returns 1 at once and so takes precedence over the 3 for faults in the predictions.
    if (!movesOut.empty()) {
        if (const auto failed = kolbrisk::scenes::WriteGames(movesOut, report)) {
            std::cerr << "kolbrisk-selfplay: cannot write " << failed->string() << "\n";
            return 1;
        }
    }
    return report.Faults() > 0 ? 3 : 0;
}
