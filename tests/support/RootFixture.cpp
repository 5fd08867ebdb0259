#include "support/RootFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/Node.h"
#include "shell/AudioController.h"
#include "shell/GameEngine.h"
#include "shell/SceneController.h"
#include "shell/ScenesManager.h"

namespace kolbrisk::test {

namespace {

std::string NameOf(shell::SceneName scene) {
    switch (scene) {
        case shell::SceneName::MainMenu:
            return "MainMenu";
        case shell::SceneName::Game:
            return "Game";
        default:
            return "None";
    }
}

// The scene builder fills the three fields straight after adding the component; they must be set
// before the first show or hide, which use the pointers unchecked.
class StandInController : public engine::Component, public shell::SceneController {
public:
    std::string sceneName;
    const StandInScene* settings = nullptr;
    std::vector<SceneCall>* calls = nullptr;

    void ShowScene(shell::SceneName prevScene) override { Record("ShowScene", prevScene); }

    void HideScene(shell::SceneName nextScene,
                   std::shared_ptr<shell::HideSceneContext> context) override {
        Record("HideScene", nextScene);
        // The frame counts are read when hiding begins, so a test can change the settings between
        // transitions but not during one.
        StartRoutine(Hide(context, settings->showNextAfterFrames, settings->unloadAfterFrames));
    }

private:
    void Record(const char* call, shell::SceneName other) {
        calls->push_back(
            {sceneName + "." + call + "(" + NameOf(other) + ")", world().time().frameCount});
    }

    // A static coroutine with parameters by value: it keeps the context alive through its own
    // shared_ptr and does not touch the controller. With 2 and 3 frames the next scene may show
    // after two waits and this one unload after five; with 0 and 0 both flags are set without
    // waiting.
    static engine::Routine Hide(std::shared_ptr<shell::HideSceneContext> context, int showAfter,
                                int unloadAfter) {
        for (int i = 0; i < showAfter; ++i) {
            co_await engine::NextFrame{};
        }
        context->CanShowNextScene = true;
        for (int i = 0; i < unloadAfter; ++i) {
            co_await engine::NextFrame{};
        }
        context->CanUnloadScene = true;
    }
};

void RegisterStandIn(engine::World& world, const char* sceneName, const char* objectName,
                     const StandInScene& settings, std::vector<SceneCall>& calls) {
    // The settings and the call list are captured by reference, so they must outlive the world's
    // use of this builder; the names are copied as pointers and come from literals.
    world.RegisterScene(sceneName, [=, &settings, &calls](engine::Scene& scene) {
        auto& controller = scene.CreateRoot(objectName).AddComponent<StandInController>();
        controller.sceneName = sceneName;
        controller.settings = &settings;
        controller.calls = &calls;
    });
}

// Runs while the fixture is still being constructed, so `h`, `menu`, `game` and `calls` must be
// declared ahead of `root`.
engine::Scene& MakeRoot(RootFixture& f, const scenes::RootSettings& settings,
                        const std::function<void(engine::Harness&)>& prepare) {
    // Comes before any scene is registered or created here, so the components start in the world
    // as prepared.
    if (prepare) {
        prepare(f.h);
    }
    RegisterStandIn(f.h.world, "MainMenu", "MainMenuController", f.menu, f.calls);
    RegisterStandIn(f.h.world, "Game", "SceneController", f.game, f.calls);
    f.h.world.RegisterScene(
        "Root", [settings](engine::Scene& scene) { scenes::BuildRootScene(scene, settings); });
    return f.h.world.CreateScene("Root");
}

}  // namespace

// The references after `root` rely on the root scene being built already, which holds only while
// they are declared after it.
RootFixture::RootFixture(std::filesystem::path dataFolder, const scenes::RootSettings& settings,
                         const std::function<void(engine::Harness&)>& prepare)
    : h(std::move(dataFolder)),
      root(MakeRoot(*this, settings, prepare)),
      gameEngine(shell::GameEngine::Get()),
      scenesManager(*gameEngine.scenesManager),
      audio(shell::AudioController::Get()) {}

void RootFixture::StepUntil(const std::function<bool()>& done, double seconds) {
    // Rounds up so that the limit is not cut short: 0.51 s at 1/60 s is 30.6, so 31 frames. A
    // missed limit fails the test but lets it run on.
    const int frames = static_cast<int>(std::ceil(seconds / h.frameDuration));
    EXPECT_TRUE(h.StepUntil(done, frames)) << "not reached within " << seconds << " s";
}

void RootFixture::StepSeconds(double seconds) {
    // Rounds to the nearest frame, as a quotient a hair under 78 would lose a frame if truncated.
    h.Step(static_cast<int>(std::lround(seconds / h.frameDuration)));
}

std::vector<std::string> RootFixture::Calls() const {
    std::vector<std::string> names;
    for (const SceneCall& call : calls) {
        names.push_back(call.call);
    }
    return names;
}

}  // namespace kolbrisk::test
