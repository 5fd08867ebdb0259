// The bar at the top of the game screen with the score, the best score and the menu button. It
// rests on the board's top edge and slides in from above the screen and out again.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Canvas;
class RectTransform;
class Text;
}  // namespace kolbrisk::engine

namespace kolbrisk::game {

class TopHeader : public engine::Component {
public:
    static constexpr double DROP_IN_SECONDS = 0.5;

    // Scene link: the canvas the header lives in.
    engine::Canvas* canvas = nullptr;
    // The line naming a game that is not the normal one, and the best score's caption; either
    // may be null (headless tools).
    engine::Text* modeText = nullptr;
    engine::Text* bestCaption = nullptr;

    void Awake() override;

    void Hide();
    void Show();
    // Drops in from above the screen to where it stands, after `delay` seconds.
    void ShowAnimation(float delay);
    // Rises above the screen, then switches off.
    engine::RoutineHandle HideAnimation();
    // Ends a drop-in at once, before a new layout puts the header where it now stands: the
    // drop-in would end where the header stood for the old screen.
    void StopDropIn();
    // Names the game on the board ("DAILY · 5 JAN"), whose best is then the day's; empty for
    // the normal game.
    void ShowMode(const std::string& mode);

    engine::RectTransform& rectTransform() const { return *_rectTransform; }

private:
    engine::Routine HideRoutine();
    // The canvas height: an anchored height that puts the header just above the screen.
    float AboveScreen() const;

    engine::RectTransform* _rectTransform = nullptr;
    engine::Tween _slide;
    bool _droppingIn = false;
    engine::RoutineHandle _hiding;
};

}  // namespace kolbrisk::game
