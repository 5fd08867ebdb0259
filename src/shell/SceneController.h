// The side of a content scene in the scene hand-over: each content scene has one component that
// implements this, on its object named "MainMenuController" or "SceneController".
#pragma once

#include <memory>

#include "shell/HideSceneContext.h"
#include "shell/SceneName.h"

namespace kolbrisk::shell {

class SceneController {
public:
    virtual ~SceneController() = default;

    // Starts hiding this scene because `nextScene` comes; returns at once and later sets the
    // context's flags, CanShowNextScene first, then CanUnloadScene.
    virtual void HideScene(SceneName nextScene, std::shared_ptr<HideSceneContext> context) = 0;
    // Starts showing this scene; `prevScene` is None for the first scene shown after start-up.
    virtual void ShowScene(SceneName prevScene) = 0;
};

}  // namespace kolbrisk::shell
