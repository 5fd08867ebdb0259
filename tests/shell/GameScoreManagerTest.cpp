// The scores file: whole lines appended, oldest first, dated by the injected clock, and a file
// that cannot be written costs the line but nothing else.
#include "shell/GameScoreManager.h"

#include <gtest/gtest.h>

#include <chrono>

#include "support/TempFolder.h"

namespace kolbrisk::shell {
namespace {

using std::chrono::system_clock;

const system_clock::time_point FIXED_NOW =
    system_clock::time_point(std::chrono::seconds(1704067200));

TEST(GameScoreManagerTest, AddAppendsOneLinePerCallAndKeepsEarlierLines) {
    kolbrisk::test::TempFolder folder;
    engine::Storage storage(folder.Path());
    GameScoreManager manager(storage, [] { return FIXED_NOW; });

    GameScore first = manager.NewGameScore(36, 5);
    ASSERT_TRUE(manager.Add(first));
    ASSERT_TRUE(manager.Add(first));
    GameScore second = manager.NewGameScore(1200, 9);
    second.HigherThanPercent24h = 50.5f;
    second.HigherThanPercent7d = 49.94f;
    second.HigherThanPercent28d = 12;
    ASSERT_TRUE(manager.Add(second));

    EXPECT_EQ(folder.Contents("gamescores.txt"),
              "133485408000000000#36#5#-1.0#-1.0#-1.0\n"
              "133485408000000000#36#5#-1.0#-1.0#-1.0\n"
              "133485408000000000#1200#9#50.5#49.9#12.0\n");
}

TEST(GameScoreManagerTest, UnwritableFolderDropsTheLine) {
    kolbrisk::test::TempFolder folder;
    folder.Put("file", "not a folder");
    engine::Storage storage(folder.Path() / "file" / "data");
    GameScoreManager manager(storage);

    GameScore gameScore = manager.NewGameScore(10, 3);
    EXPECT_FALSE(manager.Add(gameScore));
    // The default clock is the real one.
    EXPECT_LE(system_clock::now() - gameScore.DateTime, std::chrono::hours(1));
}

}  // namespace
}  // namespace kolbrisk::shell
