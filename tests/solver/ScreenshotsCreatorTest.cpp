// The store screenshot schedule, driven through its hooks as a developer would wire them.
#include "solver/ScreenshotsCreator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/DevPause.h"
#include "engine/headless/Harness.h"
#include "scenes/HeadlessGame.h"

namespace kolbrisk::solver {
namespace {

// Runs the screenshot schedule without taking a picture: the capture hook only records the
// requested path, so the length of paths is the number of shots so far. Turn starts are fed in by
// calling OnNewTurn directly, while a shot that waits for frames appears only when the headless
// game's harness is stepped. The game member has to stay declared before creator, because Find
// looks the creator up in the scene that the game builds.
struct Shots {
    scenes::HeadlessGame game;
    ScreenshotsCreator* creator = ScreenshotsCreator::Find();
    std::vector<std::string> paths;

    Shots() {
        // The hook keeps a pointer to this object, so a Shots must stay where it was built.
        creator->capture = [this](const std::string& path) { paths.push_back(path); };
    }
    void TurnStarts(int count) {
        for (int i = 0; i < count; ++i) {
            creator->OnNewTurn();
        }
    }
};

TEST(ScreenshotsCreatorTest, ShootsAtTheTwentiethThirtySeventhAndFiftiethTurnStart) {
    Shots s;
    ASSERT_EQ(s.creator, s.game.scene().screenshotsCreator);  // found by its node's name
    std::vector<size_t> shotsAfter;
    for (int turn = 1; turn <= 60; ++turn) {
        s.TurnStarts(1);
        shotsAfter.push_back(s.paths.size());
    }
    // Index i holds the count after turn start i + 1, so 18 and 19 are the 19th and 20th.
    EXPECT_EQ(shotsAfter[18], 0u);
    EXPECT_EQ(shotsAfter[19], 1u);
    EXPECT_EQ(shotsAfter[35], 1u);
    EXPECT_EQ(shotsAfter[36], 2u);
    EXPECT_EQ(shotsAfter[48], 2u);
    EXPECT_EQ(shotsAfter[49], 3u);
    EXPECT_EQ(shotsAfter[59], 3u);
    EXPECT_EQ(s.paths, (std::vector<std::string>{"Screenshots/store/480x854_screenshot_1.png",
                                                 "Screenshots/store/480x854_screenshot_2.png",
                                                 "Screenshots/store/480x854_screenshot_3.png"}));
}

TEST(ScreenshotsCreatorTest, AnAdvanceAfterTwentyTurnStartsIsShotThirtyFiveFramesLater) {
    Shots s;
    s.TurnStarts(20);
    s.creator->OnAdvance();  // not more than 20 yet
    s.game.harness().Step(40);
    ASSERT_EQ(s.paths.size(), 1u);  // only the 20th turn start's

    s.TurnStarts(1);
    s.creator->OnAdvance();
    s.game.harness().Step(34);
    EXPECT_EQ(s.paths.size(), 1u);
    s.game.harness().Step(1);
    EXPECT_EQ(s.paths.size(), 2u);
}

TEST(ScreenshotsCreatorTest, PausesOnceTheSetIsComplete) {
    Shots s;
    int pauses = 0;
    const engine::DevPauseHandler previous = engine::SetDevPauseHandler([&] { pauses += 1; });
    s.TurnStarts(50);
    EXPECT_EQ(pauses, 0);
    // Turn starts 51 and 52 pause once each; the 50th, which takes the last shot, does not.
    s.TurnStarts(2);
    EXPECT_EQ(pauses, 2);
    engine::SetDevPauseHandler(previous);
}

}  // namespace
}  // namespace kolbrisk::solver
