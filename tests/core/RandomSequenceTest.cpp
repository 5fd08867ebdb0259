// The game generator must reproduce recorded games bit for bit: its sequence, the reduction of
// seeds, ranges, the refused dead states and the restoring of a saved state. Each game owns its
// generator; two never share a state.
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <vector>

namespace kolbrisk::core {
namespace {

TEST(RandomSequenceTest, SeedOneGivesTheMinimalStandardSequence) {
    Random random;
    random.SetSeed(1);
    std::vector<int32_t> draws;
    for (int i = 0; i < 5; ++i) {
        draws.push_back(random.Next());
    }
    EXPECT_EQ(draws, (std::vector<int32_t>{16807, 282475249, 1622650073, 984943658, 1144108930}));
}

TEST(RandomSequenceTest, TenThousandthDrawFromSeedOneIsTheKnownValue) {
    Random random;
    // The classic check value of the minimal standard generator: any slip in the
    // multiplication or the remainder shows here.
    random.SetSeed(1);
    int32_t last = 0;
    for (int i = 0; i < 10000; ++i) {
        last = random.Next();
    }
    EXPECT_EQ(last, 1043618065);
}

struct SeedCase {
    int32_t seed;
    int64_t state;
};

TEST(RandomSequenceTest, SetSeedReducesIntoTheStateRange) {
    Random random;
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
        if (c.state == 0) {
            EXPECT_THROW(random.SetSeed(c.seed), std::invalid_argument) << "seed " << c.seed;
        } else {
            random.SetSeed(c.seed);
            EXPECT_EQ(random.State(), c.state) << "seed " << c.seed;
        }
        EXPECT_EQ(Random::SeedState(c.seed), c.state) << "seed " << c.seed;
        EXPECT_EQ(Random::IsDeadSeed(c.seed), c.state == 0) << "seed " << c.seed;
    }
}

TEST(RandomSequenceTest, ADeadStateIsExactlyAMultipleOfTheModulus) {
    Random random;
    struct StateCase {
        int64_t state;
        bool dead;
    };
    const StateCase cases[] = {
        {0, true},
        {Random::MAX_INT32, true},
        {int64_t{3} * Random::MAX_INT32, true},
        {1, false},
        {Random::MAX_INT32 - 1, false},
        {int64_t{Random::MAX_INT32} + 1, false},
        {std::numeric_limits<int64_t>::max() / 16807, false},
    };
    for (const StateCase& c : cases) {
        EXPECT_EQ(Random::IsDeadState(c.state), c.dead) << "state " << c.state;
        // A dead state would draw 0 for good: a generator refuses it; a live one never steps
        // into a dead one.
        if (c.dead) {
            EXPECT_THROW(random.SetState(c.state), std::invalid_argument) << "state " << c.state;
        } else {
            random.SetState(c.state);
            EXPECT_NE(random.Next(), 0) << "state " << c.state;
        }
    }
}

TEST(RandomSequenceTest, RangeIncludesBothEndsAndDrawsOnce) {
    Random random;
    random.SetSeed(1);
    EXPECT_EQ(random.Range(1, 3), 2);  // 16807 mod 3 is 1
    EXPECT_EQ(random.State(), 16807);

    random.SetSeed(7);
    bool seen[4] = {};
    for (int i = 0; i < 200; ++i) {
        int32_t n = random.Range(1, 3);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 3);
        seen[n] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2] && seen[3]);
    EXPECT_EQ(random.Range(5, 5), 5);
}

TEST(RandomSequenceTest, RestoringTheStateContinuesTheSameSequence) {
    Random random;
    random.SetSeed(99);
    random.Next();
    random.Next();
    int64_t saved = random.State();
    std::vector<int32_t> straight;
    for (int i = 0; i < 4; ++i) {
        straight.push_back(random.Next());
    }

    random.SetSeed(5);  // another game in between
    random.Next();
    random.SetState(saved);
    std::vector<int32_t> resumed;
    for (int i = 0; i < 4; ++i) {
        resumed.push_back(random.Next());
    }
    EXPECT_EQ(resumed, straight);

    random.SetState(int64_t{4000000000});  // set exactly, not reduced
    EXPECT_EQ(random.State(), int64_t{4000000000});
}

TEST(RandomSequenceTest, TwoGeneratorsKeepTheirOwnStates) {
    Random first;
    Random second;
    first.SetSeed(1);
    second.SetSeed(1);
    first.Next();
    first.Next();
    EXPECT_EQ(second.Next(), 16807);
    EXPECT_EQ(first.Next(), 1622650073);
}

}  // namespace
}  // namespace kolbrisk::core
