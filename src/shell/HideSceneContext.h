// What the leaving scene tells the scenes manager during a hand-over: first that the next scene
// may start showing, later that the leaving scene may be unloaded.
#pragma once

namespace kolbrisk::shell {

// Only the leaving scene's controller sets the flags; only the scenes manager reads them.
struct HideSceneContext {
    bool CanShowNextScene = false;
    bool CanUnloadScene = false;
};

}  // namespace kolbrisk::shell
