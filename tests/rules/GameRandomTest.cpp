// The game generator must reproduce recorded games bit for bit: its sequence, the reduction of
// seeds, ranges, the degenerate zero state and the restoring of a saved state.
#include "rules/GameRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace kolbrisk::rules {
namespace {

// Pins the generator to known numbers, where each draw is the state times 16807 modulo 2147483647
// and becomes the next state. The state is static and shared by all tests, so each one seeds or
// sets it before it relies on a draw. SetSeed reduces its argument into the state range, while
// SetState stores its value unchanged, and the tests keep these two ways in apart. Together they
// show that a game can be replayed from its seed or resumed from a saved state.
TEST(GameRandomTest, SeedOneGivesTheMinimalStandardSequence) {
    GameRandom::SetSeed(1);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(GameRandom::Random());
    }
    // From state 1 the second draw is 16807 * 16807 = 282475249, still below the modulus. The
    // third product is the first one that the remainder changes.
    EXPECT_EQ(draws, (std::vector<int32_t>{16807, 282475249, 1622650073, 984943658, 1144108930}));
}

TEST(GameRandomTest, TenThousandthDrawFromSeedOneIsTheKnownValue) {
    // The classic check value of the minimal standard generator: any slip in the
    // multiplication or the remainder shows here.
    GameRandom::SetSeed(1);
    int32_t last = 0;
    // Checking the last draw is enough, since each state is built from the one before and an early
    // slip carries through.
    for (int i = 0; i < 10000; ++i) {
        last = GameRandom::Random();
    }
    EXPECT_EQ(last, 1043618065);
}

struct SeedCase {
    int32_t seed;
    int64_t state;
};

TEST(GameRandomTest, SetSeedReducesIntoTheStateRange) {
    // The expected states fit this rule: take the remainder by 2147483647 with its C++ sign, then
    // add 2147483646 if it is negative. So -1 gives 2147483645, and the lowest int, whose
    // remainder is also -1, gives the same. -2147483646 ends at 0, and -2147483647 has remainder 0
    // from the start.
    const SeedCase cases[] = {
        {1, 1},
        {12345, 12345},
        {2147483646, 2147483646},
        {-1, 2147483645},
        {std::numeric_limits<int32_t>::min(), 2147483645},
        {-2, 2147483644},
        {-2147483645, 1},
        {0, 0},
        {2147483647, 0},
        {-2147483647, 0},
        {-2147483646, 0},
    };
    for (const SeedCase& c : cases) {
        GameRandom::SetSeed(c.seed);
        EXPECT_EQ(GameRandom::GetState(), c.state) << "seed " << c.seed;
        EXPECT_EQ(GameRandom::SeedState(c.seed), c.state) << "seed " << c.seed;
        EXPECT_EQ(GameRandom::IsDeadSeed(c.seed), c.state == 0) << "seed " << c.seed;
    }
}

TEST(GameRandomTest, ADeadStateIsExactlyAMultipleOfTheModulus) {
    struct StateCase {
        int64_t state;
        bool dead;
    };
    // Multiples of the modulus are dead and their direct neighbours are not. The last case is the
    // largest state that can be multiplied by 16807 without overflowing 64 bits.
    const StateCase cases[] = {
        {0, true},
        {GameRandom::MAX_INT32, true},
        {int64_t{3} * GameRandom::MAX_INT32, true},
        {1, false},
        {GameRandom::MAX_INT32 - 1, false},
        {int64_t{GameRandom::MAX_INT32} + 1, false},
        {std::numeric_limits<int64_t>::max() / 16807, false},
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(GameRandom::IsDeadState(c.state), c.dead) << "state " << c.state;
        // A live state never steps into a dead one, and a dead one steps to 0 for good.
        GameRandom::SetState(c.state);
        // The modulus is prime and does not divide 16807, so the remainder is 0 only if the state
        // is a multiple of the modulus.
        EXPECT_EQ(GameRandom::Random() == 0, c.dead) << "state " << c.state;
    }
}

TEST(GameRandomTest, RangeIncludesBothEndsAndDrawsOnce) {
    GameRandom::SetSeed(1);
    EXPECT_EQ(GameRandom::RandomRange(1, 3), 2);  // 16807 mod 3 is 1
    // The state is the first draw, not the second. An extra draw inside a range call would shift
    // every later number of a recorded game.
    EXPECT_EQ(GameRandom::GetState(), 16807);

    GameRandom::SetSeed(7);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        int32_t n = GameRandom::RandomRange(1, 3);
        // These two stop the test before a value out of range could index past the end of seen.
        // Its slot 0 is unused.
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(GameRandom::RandomRange(5, 5), 5);
}

TEST(GameRandomTest, ZeroStateStaysZeroUntilSetAgain) {
    for (int32_t seed : {0, 2147483647, -2147483647, -2147483646}) {
        GameRandom::SetSeed(seed);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(GameRandom::Random(), 0) << "seed " << seed;
            // A draw of 0 has remainder 0 for any width, so the range gives its low end.
            EXPECT_EQ(GameRandom::RandomRange(4, 9), 4) << "seed " << seed;
        }
    }
    GameRandom::SetSeed(1);
    EXPECT_EQ(GameRandom::Random(), 16807);
}

TEST(GameRandomTest, RestoringTheStateContinuesTheSameSequence) {
    GameRandom::SetSeed(99);
    GameRandom::Random();
    GameRandom::Random();
    // Taken after two draws, so that a state in mid-sequence is restored and not just a seed.
    int64_t saved = GameRandom::GetState();
    std::vector<int32_t> straight;
    for (int i = 0; i < 4; ++i) {
        straight.push_back(GameRandom::Random());
    }

    GameRandom::SetSeed(5);  // another game in between
    GameRandom::Random();
    // The seeding and the draw above have moved the shared state, so the run below can match only
    // through the value put back here.
    GameRandom::SetState(saved);
    std::vector<int32_t> resumed;
    for (int i = 0; i < 4; ++i) {
        resumed.push_back(GameRandom::Random());
    }
    EXPECT_EQ(resumed, straight);

    GameRandom::SetState(int64_t{4000000000});  // set exactly, not reduced
    EXPECT_EQ(GameRandom::GetState(), int64_t{4000000000});
}

TEST(GameRandomTest, CountFollowsDrawsOnly) {
    // Other tests in the same process may have drawn already, so only the difference from this
    // value counts.
    int32_t before = GameRandom::count;
    GameRandom::SetSeed(3);
    GameRandom::SetState(17);
    EXPECT_EQ(GameRandom::count, before);
    GameRandom::Random();
    GameRandom::RandomRange(1, 6);
    GameRandom::RandomRange(1, 6);
    EXPECT_EQ(GameRandom::count, before + 3);
}

TEST(GameRandomTest, RandomSeedSeedsTheGameWithTheValueItReturns) {
    for (int i = 0; i < 20; ++i) {
        int32_t seed = GameRandom::RandomSeed();
        ASSERT_GE(seed, 0);
        // Seeds from 0 to MAX_INT32 - 1 reduce to themselves, which is why the state can be
        // compared with the returned seed. MAX_INT32 itself would reduce to 0.
        ASSERT_LT(seed, GameRandom::MAX_INT32);
        EXPECT_EQ(GameRandom::GetState(), seed);
    }
}

}  // namespace
}  // namespace kolbrisk::rules
