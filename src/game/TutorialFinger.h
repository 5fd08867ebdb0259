// The animated hand of the tutorial: it fades in on the tile to drag, slides to the tile to drop
// it on, fades out and starts again, for as long as it is shown. It lives in the board's space,
// so its path is given in cells.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Tween.h"

namespace kolbrisk::engine {
class Sprite;
}

namespace kolbrisk::game {

// Its sprites are the children "Finger" and "Shadow", coloured in the scene.
class TutorialFinger : public engine::Component {
public:
    void Awake() override;

    void SetPath(engine::Vec2 start, engine::Vec2 end);
    void Show();
    void Hide();

    engine::Vec3 PositionStart() const { return _positionStart; }
    engine::Vec3 PositionEnd() const { return _positionEnd; }

private:
    engine::Routine Loop();
    void StopLoop();

    engine::Sprite* _fingerRenderer = nullptr;
    engine::Sprite* _shadowRenderer = nullptr;
    engine::Color _fingerColor;
    engine::Color _shadowColor;
    engine::Color _fingerColorTransparent;
    engine::Color _shadowColorTransparent;
    engine::Vec3 _positionStart;
    engine::Vec3 _positionEnd;
    engine::Tween _tween1;
    engine::Tween _tween2;
    engine::RoutineHandle _loop;
};

}  // namespace kolbrisk::game
