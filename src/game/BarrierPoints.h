// The row of combo points under the board. Every combo fills one point per merged group; a full
// row raises a barrier. The game core counts the points; the row shows them.
#pragma once

#include <functional>
#include <vector>

#include "core/CoreRules.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/BarrierPoint.h"

namespace kolbrisk::rules {
class AnimationSpeed;
}

namespace kolbrisk::game {

class BarrierPoints : public engine::Component {
public:
    // The rules the game is played with: their `points` is the row's length (none: the standard
    // rules). The row is drawn in groups of `groupBy`, and its length must be a multiple of it.
    const core::CoreRules* rules = nullptr;
    int groupBy = 3;
    BarrierPointLook pointLook;
    const rules::AnimationSpeed* animationSpeed = nullptr;

    // Told when a combo starts filling a point.
    std::function<void()> onPointFilling;

    void Start() override;

    void LoadGame(int filledPoints);
    // Starts filling the first point that is neither filled nor filling, after `delay` seconds.
    void FillNextPoint(float delay);
    void Empty();
    bool IsFilling() const;
    // Points shown filled or filling; the count behind them is the core's.
    int ShownFilled() const;

    // Builds and places the points, once; every operation that needs them builds them first.
    void CreatePoints();
    void Show();
    void Hide();
    // Slides the row in from below the screen after `delay` seconds.
    void ShowAnimation(float delay);
    // Slides the row out below the screen.
    void HideAnimation();

    const std::vector<BarrierPoint*>& Points() const { return _points; }

private:
    BarrierPoint& CreatePoint(engine::Vec3 position);
    engine::Vec3 BelowScreen(engine::Vec3 p) const;

    std::vector<BarrierPoint*> _points;
    engine::Tween _slide;
};

}  // namespace kolbrisk::game
