// The app as it starts: the root scene with every named service, and the real main menu brought
// up on the first frame.
#include "scenes/AppScenes.h"

#include <gtest/gtest.h>

#include "engine/Http.h"
#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "game/GameController.h"
#include "game/SceneController.h"
#include "rules/Grid.h"
#include "rules/MoveController.h"
#include "scenes/GameScene.h"
#include "shell/GameEngine.h"
#include "shell/Logo.h"
#include "shell/PrefsManager.h"
#include "shell/ScenesManager.h"
#include "support/NetworkFrames.h"
#include "support/TestHttpServer.h"

namespace kolbrisk::scenes {
namespace {

TEST(AppScenesTest, ColdStartHasEveryServiceAndShowsTheMainMenu) {
    engine::Harness h;
    StartApp(h.world, {});
    for (const char* service : {"GameEngine", "MainThreadExecutor", "StatsSender", "Gdpr",
                                "AudioController", "ScreenSafeArea", "TimedLocks"}) {
        EXPECT_NE(h.world.GetScene("Root")->Find(service), nullptr) << service;
    }
    shell::ScenesManager& scenes = *shell::GameEngine::Get().scenesManager;
    ASSERT_TRUE(h.StepUntil([&] { return h.world.GetScene("MainMenu") && !scenes.Blocked(); },
                            60));
    EXPECT_EQ(scenes.CurrentScene(), shell::SceneName::MainMenu);
    EXPECT_TRUE(h.world.Find("Logo")->ActiveSelf());
    EXPECT_EQ(h.world.GetScene("Game"), nullptr);
}


// Opened by a challenge link on a run whose first menu frame would ask for a rating, with no
// advert before the board: the prompt must not be left behind the board, blocking it, when the
// menu goes.
TEST(AppScenesTest, AChallengeOpenedOnARunThatWouldAskForARatingTakesADrag) {
    test::TestHttpServer server;
    server.Answer("/s/Zz9/game", {.body = R"({"seed": 4242, "score": 300})"});
    server.Answer("/isg", {.body = "N"});
    server.Answer("/init", {.body = "abc12320240101"});
    for (const char* path : {"/start", "/event", "/playing"}) {
        server.Answer(path, {.body = "ok"});
    }
    engine::Http http;
    engine::Harness h;
    h.world.http = &http;
    // A player of several runs, whom the menu would ask for a rating at its first frame.
    shell::PrefsManager prefs(h.world.prefs());
    for (int run = 0; run < 5; ++run) {
        prefs.IncreaseTimesRun();
    }
    AppSettings settings;
    settings.addresses = {"", server.BaseUrl(), server.BaseUrl(), server.BaseUrl()};
    settings.root.challengeShareId = "Zz9";
    StartApp(h.world, settings);
    const auto waiting = [&] {
        const GameScene* s = FindGameScene(h.world);
        return s && s->sceneController->SceneIsReady() && s->gameController->WaitingForMove();
    };
    ASSERT_TRUE(test::StepWithNetworkUntil(h, http, waiting));
    h.Step(60);
    GameScene& s = *FindGameScene(h.world);
    ASSERT_EQ(s.gameController->Seed(), 4242);
    // Any tile of the bottom row dragged onto its neighbour.
    const auto cell = [&](int x) {
        const engine::Vec3 p = s.grid->node().TransformPoint({float(x), 0, 0});
        return engine::Vec2{p.x, p.y};
    };
    h.PressAt(cell(0));
    h.Step(1);
    h.MoveTo(cell(1));
    h.Step(1);
    EXPECT_NE(s.moveController->DraggedTile(), nullptr) << "the pressed tile was not lifted";
    h.ReleaseAt(cell(1));
    ASSERT_TRUE(test::StepWithNetworkUntil(h, http, [&] {
        return !s.gameController->Core().Turns().empty();
    }, 600)) << "the drag played no move";
}

}  // namespace
}  // namespace kolbrisk::scenes
