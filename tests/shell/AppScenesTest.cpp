// The app as it starts: the root scene with every named service, and the real main menu brought
// up on the first frame.
#include "scenes/AppScenes.h"

#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/headless/Harness.h"
#include "shell/GameEngine.h"
#include "shell/Logo.h"
#include "shell/ScenesManager.h"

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

}  // namespace
}  // namespace kolbrisk::scenes
