// The scene hand-over: the first-scene rule, the load and transition routines in their order,
// requests ignored while a change runs, and the unknown scene.
#include "shell/ScenesManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/GameEngine.h"
#include "support/RootFixture.h"

namespace kolbrisk::shell {
namespace {

using Calls = std::vector<std::string>;

class ScenesManagerTest : public ::testing::Test {
protected:
    // Runs the cold start until the main menu has been shown.
    void StartAtTheMenu() {
        f.StepUntil([&] { return !manager.Blocked() && !f.calls.empty(); });
        ASSERT_EQ(f.Calls(), Calls{"MainMenu.ShowScene(None)"});
    }

    test::RootFixture f;
    ScenesManager& manager = f.scenesManager;
};

TEST_F(ScenesManagerTest, ColdStartLoadsTheMenuAndUnblocksOnlyOnceItIsShown) {
    f.h.Step();
    EXPECT_TRUE(manager.Blocked());
    EXPECT_EQ(manager.CurrentScene(), SceneName::MainMenu);
    EXPECT_FALSE(manager.IsLoaded(SceneName::MainMenu));
    while (f.calls.empty()) {
        ASSERT_TRUE(manager.Blocked());
        ASSERT_LT(f.h.world.time().frameCount, 10);
        f.h.Step();
    }
    EXPECT_FALSE(manager.Blocked());
    EXPECT_EQ(f.Calls(), Calls{"MainMenu.ShowScene(None)"});
    EXPECT_TRUE(f.gameEngine.PreparedFirstScene());
    f.h.Step(5);
    EXPECT_EQ(f.calls.size(), 1u);  // the first scene is prepared once
}

TEST(ScenesManagerFirstSceneTest, ScenePresentAtStartIsShownWithoutALoadAndTheGameWins) {
    struct Case {
        std::vector<const char*> present;
        Calls expected;
    };
    for (const Case& c : {Case{{"Game"}, {"Game.ShowScene(None)"}},
                          Case{{"MainMenu"}, {"MainMenu.ShowScene(None)"}},
                          Case{{"MainMenu", "Game"}, {"Game.ShowScene(None)"}}}) {
        test::RootFixture f;
        for (const char* scene : c.present) {
            f.h.world.CreateScene(scene);
        }
        f.h.Step();
        EXPECT_EQ(f.Calls(), c.expected);
        EXPECT_FALSE(f.scenesManager.Blocked());
        f.h.Step(5);
        EXPECT_EQ(f.h.world.Scenes().size(), c.present.size() + 1);  // nothing was loaded
    }
}

TEST_F(ScenesManagerTest, TransitionLoadsHidesShowsAndUnloadsInThatOrder) {
    StartAtTheMenu();
    f.menu.showNextAfterFrames = 3;
    f.menu.unloadAfterFrames = 4;
    bool bothLoadedThroughout = true;
    f.gameEngine.scenesManager->Transition(SceneName::Game, [&] {
        f.calls.push_back({"afterLoad", f.h.world.time().frameCount});
    });
    EXPECT_TRUE(manager.Blocked());

    while (manager.Blocked()) {
        ASSERT_LT(f.h.world.time().frameCount, 60);
        f.h.Step();
        const bool hidden = f.calls.size() > 2;
        const bool unloaded = !manager.IsLoaded(SceneName::MainMenu);
        if (hidden && !unloaded) {
            bothLoadedThroughout = bothLoadedThroughout && manager.IsLoaded(SceneName::Game);
        }
        if (f.calls.size() < 4) {
            EXPECT_EQ(manager.CurrentScene(), SceneName::MainMenu);
        }
    }
    ASSERT_EQ(f.Calls(), (Calls{"MainMenu.ShowScene(None)", "afterLoad", "MainMenu.HideScene(Game)",
                                "Game.ShowScene(MainMenu)"}));
    const int64_t afterLoad = f.calls[1].frame;
    const int64_t hide = f.calls[2].frame;
    const int64_t show = f.calls[3].frame;
    EXPECT_EQ(hide, afterLoad + 1);  // one frame between the load and the hand-over
    // Tested once per frame: the flag set 3 frames on is seen in that frame or the next.
    EXPECT_GE(show, hide + 3);
    EXPECT_LE(show, hide + 4);
    EXPECT_TRUE(bothLoadedThroughout);
    EXPECT_EQ(manager.CurrentScene(), SceneName::Game);
    EXPECT_FALSE(manager.IsLoaded(SceneName::MainMenu));
    EXPECT_TRUE(manager.IsLoaded(SceneName::Game));
    // The unload waits for the leaving scene's permission: 4 frames after the show.
    EXPECT_GE(f.h.world.time().frameCount, show + 4);
}

TEST_F(ScenesManagerTest, LeavingSceneThatAllowsAtOnceHasTheNextShownInTheSameFrame) {
    StartAtTheMenu();
    f.gameEngine.StartGame();
    f.StepUntil([&] { return !manager.Blocked(); });
    ASSERT_EQ(f.calls.size(), 3u);
    EXPECT_EQ(f.calls[1].call, "MainMenu.HideScene(Game)");
    EXPECT_EQ(f.calls[2].frame, f.calls[1].frame);
}

TEST_F(ScenesManagerTest, RequestsDuringAChangeAreIgnored) {
    StartAtTheMenu();
    f.menu.showNextAfterFrames = 10;
    f.gameEngine.StartGame();
    f.gameEngine.StartGame();
    f.h.Step(4);
    f.gameEngine.StartGame();
    f.gameEngine.OpenMainMenu();
    f.StepUntil([&] { return !manager.Blocked(); });
    f.h.Step(30);
    EXPECT_EQ(f.Calls(), (Calls{"MainMenu.ShowScene(None)", "MainMenu.HideScene(Game)",
                                "Game.ShowScene(MainMenu)"}));
    EXPECT_EQ(f.h.world.Scenes().size(), 2u);  // the root and one game

    // Once the change is over, the way back works.
    f.gameEngine.OpenMainMenu();
    f.StepUntil([&] { return !manager.Blocked(); });
    EXPECT_EQ(f.calls.back().call, "MainMenu.ShowScene(Game)");
    EXPECT_FALSE(manager.IsLoaded(SceneName::Game));
}

TEST_F(ScenesManagerTest, NamesAndControllersExistOnlyForTheTwoContentScenes) {
    EXPECT_EQ(ScenesManager::GetSceneName(SceneName::MainMenu), "MainMenu");
    EXPECT_EQ(ScenesManager::GetSceneName(SceneName::Game), "Game");
    for (const auto scene : {SceneName::None, static_cast<SceneName>(7)}) {
        try {
            ScenesManager::GetSceneName(scene);
            ADD_FAILURE() << "no exception";
        } catch (const std::exception& e) {
            EXPECT_STREQ(e.what(), "Unknown scene");
        }
        EXPECT_THROW(manager.GetSceneController(scene), std::invalid_argument);
    }
}

}  // namespace
}  // namespace kolbrisk::shell
