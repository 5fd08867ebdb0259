// Inputs of the replay tool from outside: what it refuses before a board is built, including
// the inputs fuzzing found that hung it.
#include <gtest/gtest.h>

#include <string>

#include "core/Random.h"
#include "scenes/Replay.h"

namespace {

using kolbrisk::scenes::ParseReplayInput;

TEST(ReplayInputTest, SeedsThatLeaveTheRandomSourceAtZeroAreRefused) {
    // Each of these once drew start blocks without end until memory ran out.
    const char* inputs[] = {
        "{\"movese,d\":7}\n",  // a save file with no seed: seed 0
        "{\"seed\":0,\"moves\":[]}",
        "{\"seed\":2147483647,\"moves\":[[0,1]]}",
        "{\"seed\":-2147483647,\"moves\":[]}",
        "{\"seed\":-2147483646,\"moves\":[[0,1]]}",
        "{\"se\":0,\"sc\":5,\"td\":[{\"i1\":0,\"i2\":1}]}",
    };
    for (const char* input : inputs) {
        SCOPED_TRACE(input);
        std::string error;
        EXPECT_FALSE(ParseReplayInput(input, error).has_value());
        EXPECT_EQ(error, "the seed cannot start a game");
    }
}

TEST(ReplayInputTest, EveryOtherSeedAtTheEdgesOfItsRangeIsRead) {
    for (int32_t seed : {1, -1, 2147483646, -2147483645, -2147483647 - 1}) {
        SCOPED_TRACE(seed);
        std::string error;
        const auto input =
            ParseReplayInput("{\"seed\":" + std::to_string(seed) + ",\"moves\":[[0,1]]}", error);
        ASSERT_TRUE(input.has_value()) << error;
        EXPECT_EQ(input->seed, seed);
        EXPECT_FALSE(kolbrisk::core::Random::IsDeadSeed(seed));
    }
}

}  // namespace
