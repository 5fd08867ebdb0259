// The game-over panel as the owner of the turn drives it: the scores to show, in and out. The
// panel lives with the scores above the game, so the game knows it only by this.
#pragma once

#include "engine/Routine.h"

namespace kolbrisk::game {

class GameOverView {
public:
    virtual ~GameOverView() = default;
    // `newBest`: the score beat every earlier game's.
    virtual void SetScores(int score, int bestScore, int maxNumber, bool newBest) = 0;
    virtual void ShowAndSlideIn() = 0;
    // Slides the panel off the screen, then hides it; ends when it is hidden.
    virtual engine::RoutineHandle SlideOutAndHide() = 0;
    // Hides at once, without the slide.
    virtual void Hide() = 0;
};

}  // namespace kolbrisk::game
