/*
 * Runs scene changes as coroutines on top of the engine's asynchronous load and unload. Load
 * brings in a first scene, Show starts one that is already loaded, and Transition swaps the
 * current scene for another while both are loaded together for a time. Load and Transition set
 * _blocked before they start their routine, and the routine clears it as its last step. Transition
 * needs a current scene, so Show or Load has to come first: the controller lookup throws for None.
 */
#include "shell/ScenesManager.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/World.h"
#include "shell/HideSceneContext.h"
#include "shell/SceneController.h"

namespace kolbrisk::shell {

namespace {

// The object that carries each content scene's controller.
std::string ControllerObjectName(SceneName scene) {
    // These names must match the objects in the scenes, or GetSceneController throws.
    switch (scene) {
        case SceneName::MainMenu:
            return "MainMenuController";
        case SceneName::Game:
            return "SceneController";
        case SceneName::Replay:
            return "ReplayController";
        default:
            throw std::invalid_argument("Unknown scene");
    }
}

}  // namespace

SceneName ScenesManager::FindInitialScene() const {
    if (IsLoaded(SceneName::Game)) {
        return SceneName::Game;
    }
    if (IsLoaded(SceneName::MainMenu)) {
        return SceneName::MainMenu;
    }
    return SceneName::None;
}

void ScenesManager::Show(SceneName scene) {
    _currentScene = scene;
    GetSceneController(scene).ShowScene(SceneName::None);
}

void ScenesManager::Load(SceneName scene, std::function<void()> afterLoadAction) {
    _blocked = true;
    _currentScene = scene;
    StartRoutine(LoadRoutine(scene, std::move(afterLoadAction)));
}

void ScenesManager::Transition(SceneName scene, std::function<void()> afterLoadAction) {
    // A request made during a change is dropped, not queued, and its afterLoadAction does not run.
    if (_blocked) {
        return;
    }
    _blocked = true;
    StartRoutine(TransitionRoutine(scene, std::move(afterLoadAction)));
}

bool ScenesManager::IsLoaded(SceneName scene) const {
    return world().GetScene(GetSceneName(scene)) != nullptr;
}

std::string ScenesManager::GetSceneName(SceneName scene) {
    switch (scene) {
        case SceneName::MainMenu:
            return "MainMenu";
        case SceneName::Game:
            return "Game";
        case SceneName::Replay:
            return "Replay";
        default:
            throw std::invalid_argument("Unknown scene");
    }
}

SceneController& ScenesManager::GetSceneController(SceneName scene) const {
    const std::string objectName = ControllerObjectName(scene);
    const std::string sceneName = GetSceneName(scene);
    engine::Scene* loaded = world().GetScene(sceneName);
    engine::Node* node = loaded ? loaded->Find(objectName) : nullptr;
    // A missing scene, object or component ends as a null controller, so one check covers all
    // three.
    SceneController* controller = node ? node->GetComponent<SceneController>() : nullptr;
    if (!controller) {
        throw std::logic_error("Scene \"" + sceneName + "\" has no controller on \"" + objectName +
                               "\"");
    }
    return *controller;
}

engine::Routine ScenesManager::LoadScene(SceneName scene) {
    std::shared_ptr<engine::SceneOperation> operation = world().LoadSceneAsync(GetSceneName(scene));
    // The shared pointer stays in the coroutine's frame across the wait, so the raw pointer that
    // the condition captures stays valid.
    engine::SceneOperation* op = operation.get();
    co_await engine::WaitUntil{[op] { return op->isDone; }};
}

engine::Routine ScenesManager::UnloadScene(SceneName scene) {
    std::shared_ptr<engine::SceneOperation> operation =
        world().UnloadSceneAsync(GetSceneName(scene));
    engine::SceneOperation* op = operation.get();
    co_await engine::WaitUntil{[op] { return op->isDone; }};
}

engine::Routine ScenesManager::LoadRoutine(SceneName scene, std::function<void()> afterLoadAction) {
    co_await LoadScene(scene);
    if (afterLoadAction) {
        afterLoadAction();
    }
    GetSceneController(scene).ShowScene(SceneName::None);
    _blocked = false;
}

engine::Routine ScenesManager::TransitionRoutine(SceneName nextScene,
                                                 std::function<void()> afterLoadAction) {
    // Kept in a local because _currentScene is overwritten before the old scene is unloaded.
    const SceneName previousScene = _currentScene;
    co_await LoadScene(nextScene);
    if (afterLoadAction) {
        afterLoadAction();
    }
    co_await engine::NextFrame{};

    // Shared with the leaving controller, which sets the flags later; this routine's own reference
    // keeps `flags` valid through both waits.
    auto context = std::make_shared<HideSceneContext>();
    GetSceneController(previousScene).HideScene(nextScene, context);
    SceneController& next = GetSceneController(nextScene);
    HideSceneContext* flags = context.get();
    co_await engine::WaitUntil{[flags] { return flags->CanShowNextScene; }};

    // Set before ShowScene, so CurrentScene already names the new scene while its controller
    // starts. Going from MainMenu to Game, it stays MainMenu until CanShowNextScene is set.
    _currentScene = nextScene;
    next.ShowScene(previousScene);
    co_await engine::WaitUntil{[flags] { return flags->CanUnloadScene; }};

    co_await UnloadScene(previousScene);
    _blocked = false;
}

}  // namespace kolbrisk::shell
