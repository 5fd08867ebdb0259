// How the app waits for and stops its animations: a routine tests IsActiveAndPlaying once per
// frame on the tween it started.
#pragma once

#include <span>

#include "engine/Tween.h"

namespace kolbrisk::shell {

// True while the tween exists (not killed, not completed) and is not paused.
inline bool IsActiveAndPlaying(const engine::Tween& tween) {
    return tween.IsActiveAndPlaying();
}

// Stops every tween of the list that is still active and playing, without completing it.
inline void KillPlayingTweens(std::span<engine::Tween> tweens) {
    for (engine::Tween& tween : tweens) {
        if (IsActiveAndPlaying(tween)) {
            tween.Kill();
        }
    }
}

}  // namespace kolbrisk::shell
