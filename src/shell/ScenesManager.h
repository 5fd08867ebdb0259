// Loads and unloads the content scenes and runs the hand-over between the scene that leaves and
// the scene that comes: load the next, ask the leaving one to hide, show the next when the
// leaving one allows it, unload the leaving one when it allows that too.
#pragma once

#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "shell/SceneName.h"

namespace kolbrisk::shell {

class SceneController;

// A component of the root scene; GameEngine holds the reference.
class ScenesManager : public engine::Component {
public:
    // Game if its scene is loaded, else MainMenu if that one is, else None.
    SceneName FindInitialScene() const;
    // Shows a scene that is already loaded as the first one: ShowScene(None) on its controller.
    void Show(SceneName scene);
    // Loads a scene and then shows it as the first one; blocks other changes until it is shown.
    void Load(SceneName scene, std::function<void()> afterLoadAction);
    // Hands over from the current scene to `scene`; ignored while a load or a change runs.
    // `afterLoadAction` runs once both scenes are loaded, before the hand-over (may be empty).
    void Transition(SceneName scene, std::function<void()> afterLoadAction = {});

    bool IsLoaded(SceneName scene) const;
    // The engine's name of the scene; "Unknown scene" for None or any other value.
    static std::string GetSceneName(SceneName scene);
    // The controller component of a loaded scene; "Unknown scene" as above.
    SceneController& GetSceneController(SceneName scene) const;

    // Additive load and unload, finished when the engine reports the operation done.
    engine::Routine LoadScene(SceneName scene);
    engine::Routine UnloadScene(SceneName scene);

    // The scene shown or being shown; during a hand-over, the leaving one until the next is told
    // to show.
    SceneName CurrentScene() const { return _currentScene; }
    // True while a load or a hand-over runs.
    bool Blocked() const { return _blocked; }

private:
    engine::Routine LoadRoutine(SceneName scene, std::function<void()> afterLoadAction);
    engine::Routine TransitionRoutine(SceneName nextScene, std::function<void()> afterLoadAction);

    SceneName _currentScene = SceneName::None;
    bool _blocked = false;
};

}  // namespace kolbrisk::shell
