// The row of combo points under the board. Every combo fills one point per merged group; a full
// row raises a barrier. The row also keeps its own recount of the score and of the highest
// merged number, from which the score submission's integrity tag is derived.
#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Tween.h"
#include "game/BarrierPoint.h"

namespace kolbrisk::game {

class BarrierPoints : public engine::Component {
public:
    // Scene settings: `points` at least 1 and a multiple of `groupBy`.
    int points = 6;
    int groupBy = 3;
    BarrierPointLook pointLook;

    // Points filled so far, 0 to `points`; saved with the game.
    int filledPoints = 0;
    // The check score: the game's score counted again from the settled sequences.
    int score = 0;
    // The check maximum: the highest number a merge has produced; 3 at a new game.
    int maxNumber = 3;

    // Called at the end of every settled sequence, once the check values are up to date; the
    // score client derives the integrity tag here.
    std::function<void(const BarrierPoints&)> onChecksUpdated;
    // Told when a combo starts filling a point.
    std::function<void()> onPointFilling;

    void Start() override;

    void GameStarted();
    void LoadGame(int score, int maxNumber, int filledPoints);
    // Starts filling the first point that is neither filled nor filling, after `delay` seconds.
    void FillNextPoint(float delay);
    void Empty();
    bool IsFilledCompletely() const;
    bool IsFilling() const;

    // Builds and places the points, once; every operation that needs them builds them first.
    void CreatePoints();
    void Show();
    void Hide();
    // Slides the row in from below the screen after `delay` seconds.
    void ShowAnimation(float delay);
    // Slides the row out below the screen.
    void HideAnimation();

    // Pairs are (count, number): every merged group of the sequence, and the tiles removed by
    // an advance in it, if any.
    void FinishedMergeAndDropPlayable(const std::vector<std::pair<int, int>>& mergedTiles,
                                      const std::optional<std::pair<int, int>>& removedTiles);

    const std::vector<BarrierPoint*>& Points() const { return _points; }

private:
    BarrierPoint& CreatePoint(engine::Vec3 position);
    engine::Vec3 BelowScreen(engine::Vec3 p) const;

    std::vector<BarrierPoint*> _points;
    engine::Tween _slide;
};

}  // namespace kolbrisk::game
