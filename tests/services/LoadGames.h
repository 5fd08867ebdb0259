// What the load runs send: distinct self-played games of a chosen length, and the run's shape
// read from the environment, so that make load can run the full sizes that make test shortens.
#pragma once

#include <string>
#include <vector>

#include "ServicesFixture.h"

namespace kolbrisk::test {

// The positive whole number in the environment variable `name`, else `fallback`.
int Setting(const char* name, int fallback);

// The run's shape: KOLBRISK_LOAD_GAMES distinct games of at least KOLBRISK_LOAD_MIN_MOVES moves,
// sent by KOLBRISK_LOAD_CLIENTS clients to KOLBRISK_LOAD_INSTANCES instances.
struct LoadShape {
    int games = Setting("KOLBRISK_LOAD_GAMES", 240);
    int minMoves = Setting("KOLBRISK_LOAD_MIN_MOVES", 1);
    int strategy = Setting("KOLBRISK_LOAD_STRATEGY", 2);
    int instances = Setting("KOLBRISK_LOAD_INSTANCES", 2);
    // Behind the front every client shares one address, whose share of each instance's checks
    // is 4 at a time: 4 clients per instance keep them all busy without being told to wait.
    int clients = Setting("KOLBRISK_LOAD_CLIENTS", 4 * instances);
    int players = Setting("KOLBRISK_LOAD_PLAYERS", 4);  // self-play processes making the games
};

// Distinct games: the solver plays consecutive seeds in several processes at once, each from a
// seed range of its own, and only games that end with enough moves are kept. Every game has a
// seed of its own, so no submission repeats another.
std::vector<PlayedGame> DistinctGames(const LoadShape& shape);

// Each game's submission body, under a key of its own; `moves` is set to their mean length.
std::vector<std::string> Bodies(const std::vector<PlayedGame>& games, double& moves);

}  // namespace kolbrisk::test
