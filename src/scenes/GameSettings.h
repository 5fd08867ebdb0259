// Every setting of the game scene in one place, with why each value is what it is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Math.h"

namespace kolbrisk::scenes {

// Automatic play, for development; players never see it switched on.
struct SolverSettings {
    bool enabled = false;
    int32_t strategy = 1;
    float speedup = 1;
    // Games follow from this seed upwards; none draws a new seed for every game.
    std::optional<int32_t> firstSeed;
};

struct GameSettings {
    // The board: 6 × 7 with 2 rows of waiting next tiles. The tutorial boards, the start
    // patterns and the save check all assume this size.
    int width = 6;
    int height = 7;
    int nextTilesHeight = 2;
    // Half a cell between the board and the next tiles: they read as "not yet on the board".
    float nextTilesGap = 0.5f;

    // The start block: four rows of 1 to 3. Four rows leave three free rows for the first
    // drops; a range of three numbers makes line-free start blocks easy to draw.
    int initialHeight = 4;
    int minValueAtStart = 1;
    int maxValueAtStart = 3;
    // The first advance at 6: the highest the start range allows (at most 6, and the start
    // maximum at most advanceFrom - 2, so new tiles stay below the board's highest number).
    int advanceFrom = 6;

    // Six combo points in two groups of three: a barrier every few combos, with a row that
    // reads at a glance.
    int points = 6;
    int groupBy = 3;

    int advanceParticles = 24;

    SolverSettings solver;
};

// The tile palette, colour n - 1 for number n, repeating after twelve: the shared board
// palette's table (protocol::BoardPalette), which the services' pictures of a board draw too.
// Picked by measurement: with the number colour of higher contrast, every number reads at 4.8:1
// or better; any two numbers that can lie on one board together (up to advanceFrom - 1 apart,
// across the repeat too) differ by at least 22 in CIEDE2000, and by at least 11 as a protanope,
// deuteranope or tritanope sees them. The palette's test measures it.
std::vector<engine::Color> TilePalette();

}  // namespace kolbrisk::scenes
