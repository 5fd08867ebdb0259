// The random source's quick reduction against the plain remainder it stands for, over the states
// a game can reach and those only a restored save can hold.
#include <cstdint>
#include <gtest/gtest.h>

#include "core/Random.h"

namespace kolbrisk::core {
namespace {

// The recorded games' draw: a 64-bit product that wraps, then a truncated remainder.
int64_t PlainNext(int64_t state) {
    const auto product = static_cast<int64_t>(static_cast<uint64_t>(state) * Random::MINSTD);
    return product % Random::MAX_INT32;
}

TEST(RandomTest, DrawsMatchThePlainRemainderFromEveryKindOfState) {
    const int64_t states[] = {
        1, 2, 16807, 127773, 2147483645, 2147483646,        // seeded states, both ends
        2147483648LL, 4294967295LL, INT64_MAX / 16807,      // restored, above the modulus
        INT64_MAX / 16807 + 1, INT64_MAX,                   // restored, the product wraps
        -1, -2147483646, INT64_MIN + 1,                     // restored, negative
    };
    for (const int64_t start : states) {
        Random random;
        random.SetState(start);
        int64_t want = start;
        for (int k = 0; k < 2000; ++k) {
            want = PlainNext(want);
            ASSERT_EQ(random.Next(), static_cast<int32_t>(want)) << "from " << start << ", draw " << k;
            ASSERT_EQ(random.State(), want) << "from " << start << ", draw " << k;
        }
    }
}

TEST(RandomTest, RangesMatchThePlainRemainder) {
    struct Case {
        int64_t state;
        int32_t min;
        int32_t max;
    };
    const Case cases[] = {
        {1, 1, 3},           {2147483646, 4, 9},     {123456789, -5, 5},
        {-7, 1, 3},          {INT64_MAX, 0, 1},      {99, INT32_MIN, INT32_MAX},
        {42, 7, 7},          {2147483645, 0, INT32_MAX - 1},
    };
    for (const Case& c : cases) {
        Random random;
        random.SetState(c.state);
        int64_t state = c.state;
        for (int k = 0; k < 500; ++k) {
            state = PlainNext(state);
            const int64_t want = c.min + state % (static_cast<int64_t>(c.max) - c.min + 1);
            ASSERT_EQ(random.Range(c.min, c.max), want) << "from " << c.state << ", draw " << k;
        }
    }
}

}  // namespace
}  // namespace kolbrisk::core
