// The unsent games' file: what one run keeps the next one reads back in order, a damaged file is
// no games, and the file stays bounded.
#include "scores/PendingScores.h"

#include <gtest/gtest.h>

#include "engine/Storage.h"
#include "support/TempFolder.h"

namespace kolbrisk::scores {
namespace {

// The body holds a 0 and a 255, so a store that mishandled either end of the byte range would
// show. The last byte wraps modulo 256: 37 * 7 = 259 is kept as 3.
std::vector<uint8_t> Body(uint8_t n) {
    return {n, 0, 255, static_cast<uint8_t>(n * 7)};
}

// The list runs 1 2 3 4, then 2 3 4 after RemoveOldest, 2 3 9 after ReplaceNewest, and 2 9 after
// Remove(Body(3)). The second Remove finds no match and returns false.
TEST(PendingScoresTest, WhatOneRunKeepsTheNextReadsBackInOrder) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    {
        // The inner scope ends this object before the next one is built, so `again` can only know
        // the games through the folder.
        PendingScores pending(storage);
        EXPECT_EQ(pending.Size(), 0u);
        for (uint8_t n = 1; n <= 4; ++n) {
            pending.Add(Body(n));
        }
        pending.RemoveOldest();
        pending.ReplaceNewest(Body(9));
        EXPECT_TRUE(pending.Remove(Body(3)));
        EXPECT_FALSE(pending.Remove(Body(3)));
    }
    PendingScores again(storage);
    ASSERT_EQ(again.Size(), 2u);
    EXPECT_EQ(again.Oldest(), Body(2));
    EXPECT_EQ(again.Newest(), Body(9));
    again.RemoveNewest();
    again.RemoveOldest();
    EXPECT_FALSE(storage.Exists(PendingScores::FILE_NAME)) << "an empty list leaves no file";
}

TEST(PendingScoresTest, ADamagedFileIsNoGames) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    // The last text is a well-formed list whose entries are each unusable: a number, a character
    // that is no hex digit, and an odd count of digits among them.
    for (const char* text : {"", "not json", "[]", R"({"Submissions": "00"})",
                             R"({"Submissions": [1, "0g", "abc", ""]})"}) {
        SCOPED_TRACE(text);
        storage.Write(PendingScores::FILE_NAME, text);
        EXPECT_EQ(PendingScores(storage).Size(), 0u);
    }
    // The good entries of a partly damaged list stay.
    storage.Write(PendingScores::FILE_NAME, R"({"Submissions": ["zz", "00ff"]})");
    PendingScores pending(storage);
    ASSERT_EQ(pending.Size(), 1u);
    EXPECT_EQ(pending.Oldest(), (std::vector<uint8_t>{0, 255}));
}

TEST(PendingScoresTest, BeyondTheBoundTheOldestGivesWay) {
    test::TempFolder folder;
    engine::Storage storage(folder.Path());
    PendingScores pending(storage);
    // The loop includes MAX_KEPT itself, so one body more than the bound is added and Body(0) is
    // the one dropped.
    for (size_t n = 0; n <= PendingScores::MAX_KEPT; ++n) {
        pending.Add(Body(static_cast<uint8_t>(n)));
    }
    EXPECT_EQ(pending.Size(), PendingScores::MAX_KEPT);
    EXPECT_EQ(pending.Oldest(), Body(1));
    // A second object reads the file, which shows that the bound holds there and not only in
    // memory.
    EXPECT_EQ(PendingScores(storage).Size(), PendingScores::MAX_KEPT);
}

}  // namespace
}  // namespace kolbrisk::scores
