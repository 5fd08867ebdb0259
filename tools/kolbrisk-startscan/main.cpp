// kolbrisk-startscan: walks every live state of the random source and counts how often a new
// game from it draws its start block again because the block holds a line. It shows that the
// start block's loop ends for every game, and how far below the game's cap of start draws the
// worst state stays. Run once, on all cores: it takes seconds, not a test's place.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include "core/Random.h"
#include "core/GameCore.h"
#include "scenes/GameSettings.h"
#include "scenes/HeadlessGame.h"

namespace {

using GameRandom = kolbrisk::core::Random;

constexpr int64_t M = GameRandom::MAX_INT32;
constexpr int64_t A = GameRandom::MINSTD;
constexpr int64_t CYCLE = M - 1;  // 16807 is a primitive root of M: one cycle holds every live state

struct Shape {
    int width;
    int height;
    int range;  // the start block's numbers are minValue + state % range
};

// Bits, by the offset of a block's first draw, of the draws that open a line: vertical triples
// inside a column (its draws are consecutive, bottom to top) and horizontal triples across
// columns (a row's cells lie `height` draws apart).
struct LineMasks {
    uint64_t vertical = 0;
    uint64_t horizontal = 0;
};

LineMasks MasksFor(const Shape& s) {
    LineMasks m;
    for (int c = 0; c < s.width; ++c) {
        for (int r = 0; r + 2 < s.height; ++r) {
            m.vertical |= uint64_t{1} << (c * s.height + r);
        }
    }
    for (int c = 0; c + 2 < s.width; ++c) {
        for (int r = 0; r < s.height; ++r) {
            m.horizontal |= uint64_t{1} << (c * s.height + r);
        }
    }
    return m;
}

int64_t PowMod(int64_t base, int64_t exp) {
    int64_t result = 1;
    base %= M;
    while (exp > 0) {
        if (exp & 1) {
            result = result * base % M;
        }
        base = base * base % M;
        exp >>= 1;
    }
    return result;
}

struct Tally {
    int64_t maxRedraws = 0;
    int64_t worstState = 0;
    int64_t sumRedraws = 0;
    std::vector<int64_t> histogram = std::vector<int64_t>(1024, 0);
};

// Walks positions [from, to) of the cycle x_j = 16807^j mod M. A block starting at state x_j uses
// the draws x_{j+1} .. x_{j+n}, and if it holds a line the game draws again from x_{j+n}: so the
// redraws of x_j are the distance, in steps of n, to the next line-free block of its chain. The
// walk runs on past `to` until every position's chain has met such a block.
Tally Walk(const Shape& shape, int64_t from, int64_t to) {
    const int n = shape.width * shape.height;
    const LineMasks masks = MasksFor(shape);
    const int lookahead = 2 * shape.height + 1;  // draws one window needs beyond its first
    Tally tally;
    std::vector<int64_t> pendingCount(static_cast<size_t>(n), 0);  // per chain, since its last free block
    int64_t unresolved = 0;

    // ring[(base + k) & 63] is the number of draw j+1+k, for k from 0 to fill-1.
    std::array<uint8_t, 64> ring{};
    uint64_t base = 0;
    const int fill = n + lookahead;
    const auto at = [&](int k) { return ring[(base + static_cast<uint64_t>(k)) & 63]; };
    const auto opens = [&](int k, int step) {
        const uint8_t v = at(k);
        return v == at(k + step) && v == at(k + 2 * step);
    };
    int64_t draw = PowMod(A, from);  // x_j
    for (int k = 0; k < fill; ++k) {
        draw = draw * A % M;
        ring[static_cast<size_t>(k)] = static_cast<uint8_t>(draw % shape.range);
    }
    uint64_t vBits = 0;
    uint64_t hBits = 0;  // bit k: a line opens at draw j+1+k
    for (int k = n - 1; k >= 0; --k) {
        vBits = (vBits << 1) | (opens(k, 1) ? 1u : 0u);
        hBits = (hBits << 1) | (opens(k, shape.height) ? 1u : 0u);
    }

    for (int64_t j = from;; ++j) {
        const bool lineFree = ((vBits & masks.vertical) | (hBits & masks.horizontal)) == 0;
        const size_t chain = static_cast<size_t>(j % n);
        if (lineFree) {
            if (pendingCount[chain] > 0) {
                // Positions j - n*k, k = 1 .. count, need k redraws; count those inside the range.
                for (int64_t k = 1; k <= pendingCount[chain]; ++k) {
                    const int64_t p = j - k * n;
                    if (p < to) {
                        tally.sumRedraws += k;
                        tally.histogram[static_cast<size_t>(std::min<int64_t>(k, 1023))] += 1;
                        if (k > tally.maxRedraws) {
                            tally.maxRedraws = k;
                            tally.worstState = PowMod(A, p % CYCLE);
                        }
                        unresolved -= 1;
                    }
                }
                pendingCount[chain] = 0;
            }
            if (j < to) {
                tally.histogram[0] += 1;
            }
        } else {
            pendingCount[chain] += 1;
            if (j < to) {
                unresolved += 1;
            }
        }
        if (j + 1 >= to && unresolved == 0) {
            break;
        }
        // Slide the window one draw on: drop draw j+1, bring in draw j+1+fill.
        draw = draw * A % M;
        ring[(base + static_cast<uint64_t>(fill)) & 63] = static_cast<uint8_t>(draw % shape.range);
        base += 1;
        vBits >>= 1;
        hBits >>= 1;
        if (opens(n - 1, 1)) {
            vBits |= uint64_t{1} << (n - 1);
        }
        if (opens(n - 1, shape.height)) {
            hBits |= uint64_t{1} << (n - 1);
        }
    }
    return tally;
}

// The start block a new game from `seed` shows, bottom rows first, as the scan predicts it.
std::string PredictedBlock(const Shape& shape, int minValue, int32_t seed) {
    int64_t state = GameRandom::SeedState(seed);
    const int n = shape.width * shape.height;
    std::vector<int> block(static_cast<size_t>(n));
    for (;;) {
        for (int k = 0; k < n; ++k) {
            state = state * A % M;
            block[static_cast<size_t>(k)] = minValue + static_cast<int>(state % shape.range);
        }
        bool line = false;
        for (int c = 0; c < shape.width; ++c) {
            for (int r = 0; r < shape.height; ++r) {
                const auto at = [&](int cc, int rr) {
                    return block[static_cast<size_t>(cc * shape.height + rr)];
                };
                const int v = at(c, r);
                line = line || (r + 2 < shape.height && at(c, r + 1) == v && at(c, r + 2) == v) ||
                       (c + 2 < shape.width && at(c + 1, r) == v && at(c + 2, r) == v);
            }
        }
        if (!line) {
            break;
        }
    }
    std::string rows;
    for (int r = shape.height - 1; r >= 0; --r) {
        for (int c = 0; c < shape.width; ++c) {
            rows += std::to_string(block[static_cast<size_t>(c * shape.height + r)]);
        }
        rows += "\n";
    }
    return rows;
}

// The bottom rows of the board the real game shows after starting from `seed`.
std::string GameBlock(const kolbrisk::scenes::GameSettings& settings, int32_t seed) {
    kolbrisk::scenes::HeadlessGame game(settings);
    game.NewGame(seed);
    const std::string board = game.Board();
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = board.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(board.substr(start, end - start));
    }
    std::string rows;
    for (size_t i = lines.size() - static_cast<size_t>(settings.initialHeight); i < lines.size();
         ++i) {
        rows += lines[i] + "\n";
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1) {
        std::cout << "usage: kolbrisk-startscan\n\nWalks every live state of the random source "
                     "and prints how many times a new game\nfrom it draws its start block again, "
                     "after checking the walk's rule against the game.\n";
        return std::string(argv[1]) == "--help" ? 0 : 2;
    }
    const kolbrisk::scenes::GameSettings settings;
    const Shape shape{settings.width, settings.initialHeight,
                      settings.maxValueAtStart - settings.minValueAtStart + 1};
    if (shape.width * shape.height + 2 * shape.height + 1 >= 64) {
        std::cerr << "kolbrisk-startscan: the start block is too large for the walk\n";
        return 1;
    }

    // The walk's line rule against the real game, on seeds whose blocks need many redraws too.
    const auto check = [&](int32_t seed) {
        if (PredictedBlock(shape, settings.minValueAtStart, seed) != GameBlock(settings, seed)) {
            std::cerr << "kolbrisk-startscan: seed " << seed << " starts otherwise in the game\n";
            return false;
        }
        return true;
    };
    for (int32_t seed = 1; seed <= 300; ++seed) {
        if (!check(seed)) {
            return 1;
        }
    }

    const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    std::vector<Tally> tallies(threads);
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        const int64_t from = CYCLE * t / threads;
        const int64_t to = CYCLE * (t + 1) / threads;
        workers.emplace_back([&, t, from, to] { tallies[t] = Walk(shape, from, to); });
    }
    for (std::thread& w : workers) {
        w.join();
    }
    Tally all;
    for (const Tally& t : tallies) {
        all.sumRedraws += t.sumRedraws;
        if (t.maxRedraws > all.maxRedraws) {
            all.maxRedraws = t.maxRedraws;
            all.worstState = t.worstState;
        }
        for (size_t k = 0; k < all.histogram.size(); ++k) {
            all.histogram[k] += t.histogram[k];
        }
    }
    int64_t states = 0;
    int64_t above101 = 0;
    for (size_t k = 0; k < all.histogram.size(); ++k) {
        states += all.histogram[k];
        if (k > 101) {
            above101 += all.histogram[k];
        }
    }
    // The worst state is reached by a seed equal to it (seeds below M give their own value).
    if (!check(static_cast<int32_t>(all.worstState))) {
        return 1;
    }
    const int cap = kolbrisk::core::GameCore::MAX_START_DRAWS;
    std::cout << "live states walked: " << states << " (of " << CYCLE << ")\n"
              << "redraws of the start block: at most " << all.maxRedraws << " (state "
              << all.worstState << "), mean " << static_cast<double>(all.sumRedraws) / states
              << ", more than 101 for " << 100.0 * above101 / states << " % of states\n"
              << "the game's cap: " << cap << " start draws, "
              << (all.maxRedraws + 1 < cap ? "above" : "NOT above") << " the worst state's "
              << all.maxRedraws + 1 << "\n";
    return states == CYCLE && all.maxRedraws + 1 < cap ? 0 : 1;
}
